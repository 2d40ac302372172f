#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/render/ModelAsset.h"

namespace engine {

/// Reads glTF 2.0 models (binary .glb or JSON .gltf) into a ModelAsset. Every index, count
/// and range of the file is checked before anything is kept: a file that fails any check
/// gives an error naming the file and the problem, and no model. Supported: triangle lists,
/// positions, normals (made flat-ish from the faces when absent), COLOR_0, JOINTS_0 and
/// WEIGHTS_0, base colour factors, skins, and clips of translation, rotation and scale keys
/// with LINEAR or STEP interpolation. Images are not decoded (the game draws colours).
class ModelLoader {
  public:
    /// Larger files are refused before they are read.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    struct Result {
        std::shared_ptr<const ModelAsset> model;  // null on failure
        std::string error;                        // "<file>: <problem>" on failure

        bool Ok() const { return model != nullptr; }
    };

    /// Reads `file`. A .gltf may name buffer files in its own folder; no other file is read.
    static Result LoadFile(const std::filesystem::path& file);
    /// Reads a model from memory: glTF binary when the bytes start with "glTF", glTF JSON
    /// with only embedded (data:) buffers otherwise. `fileName` names it in errors.
    static Result LoadBytes(std::span<const std::uint8_t> bytes, const std::string& fileName);

  private:
    static Result Load(std::span<const std::uint8_t> bytes, const std::string& fileName,
                       const std::filesystem::path* folder);
};

}  // namespace engine
