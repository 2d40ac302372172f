#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

class Texture;

/// What a renderer draws with: a main texture, a shader by name and a colour. A plain value:
/// every renderer holds its own copies, so changing one renderer's material never reaches
/// another object that was made from the same data.
struct Material {
    /// The shader a material gets unless the data names another.
    static constexpr const char* kDefaultShader = "Standard";

    /// A texture made at run time (a downloaded picture). When set it is drawn, whatever
    /// `mainTextureName` says.
    std::shared_ptr<const Texture> mainTexture;
    /// A texture of the data folder by name; scene data writes it as "mainTexture".
    std::string mainTextureName;
    std::string shader = kDefaultShader;
    Color color;

    /// True when either a texture or a texture name is set.
    bool HasMainTexture() const { return mainTexture != nullptr || !mainTextureName.empty(); }

    /// Registers the struct "Material" (fields "mainTexture", "shader", "color").
    static void Register();
};

}  // namespace engine
