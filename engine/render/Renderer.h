#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

/// What every renderer has (mesh and sprite renderers derive from it): the enabled flag
/// (a disabled renderer draws nothing) and a list of materials. The list is the renderer's
/// own: a copied object gets copies, and changing them touches no other renderer.
/// Scene data and references can name it as "Renderer" to find either kind.
class Renderer : public Component {
  public:
    std::vector<Material> materials;

    /// The first material. A renderer whose list is empty gets a default material first, so
    /// the caller always has one to change.
    Material& GetMaterial();
    /// The first material, or null when the list is empty.
    const Material* FirstMaterial() const;

    /// Registers "Renderer" (field "materials"); the kinds register after it.
    static void Register();

  protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
};

}  // namespace engine
