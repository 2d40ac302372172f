#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A model read from a glTF file, on the CPU: its node tree, meshes, materials, skins and
/// animation clips, in the engine's left-handed axes (glTF's x is mirrored on loading, so a
/// model that faces glTF's +z faces the engine's forward +z). Immutable once made; one copy
/// is shared by everything that draws or samples it. Made by ModelLoader, which checks every
/// index below, so users may index without checks.
class ModelAsset {
  public:
    struct Node {
        std::string name;
        int parent = -1;  // -1 for a root
        std::vector<int> children;
        Vector3 translation;
        Quaternion rotation = Quaternion::Identity();
        Vector3 scale{1, 1, 1};
        int mesh = -1;  // into Meshes(), or -1
        int skin = -1;  // into Skins(), or -1
    };

    /// One draw of a mesh: an indexed triangle list with one material.
    struct Primitive {
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;        // one per position
        std::vector<Color> colors;           // one per position, or empty
        std::vector<std::uint32_t> indices;  // three per triangle
        /// Skin joints (indices into the skin's Joints) and their weights, one set of four per
        /// position; both empty for a mesh that is not skinned.
        std::vector<std::array<std::uint16_t, 4>> joints;
        std::vector<std::array<float, 4>> weights;
        int material = -1;  // into Materials(), or -1 for the default look
    };

    struct Mesh {
        std::string name;
        std::vector<Primitive> primitives;
    };

    struct Material {
        std::string name;
        Color baseColor{1, 1, 1, 1};
    };

    struct Skin {
        std::string name;
        std::vector<int> joints;  // node indices
        /// One column-major 4x4 matrix per joint.
        std::vector<std::array<float, 16>> inverseBindMatrices;
    };

    enum class Path { Translation, Rotation, Scale };
    enum class Interpolation { Linear, Step };

    /// The keys of one node property. `values` holds 3 floats per key (translation, scale)
    /// or 4 (a rotation as x, y, z, w); `times` rise strictly, in seconds.
    struct Channel {
        int node = 0;
        Path path = Path::Translation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;
        std::vector<float> values;
    };

    struct Clip {
        std::string name;
        std::vector<Channel> channels;

        /// The time of the last key of any channel.
        float Duration() const;
    };

    /// Everything a model is made of; ModelLoader fills one and hands it over.
    struct Contents {
        std::vector<Node> nodes;
        std::vector<int> roots;  // the nodes of the model's scene, in order
        std::vector<Mesh> meshes;
        std::vector<Material> materials;
        std::vector<Skin> skins;
        std::vector<Clip> clips;
    };

    ModelAsset(std::string fileName, Contents contents);

    /// The file it was read from, as the loader was given it.
    const std::string& FileName() const { return fileName; }
    const std::vector<Node>& Nodes() const { return contents.nodes; }
    const std::vector<int>& Roots() const { return contents.roots; }
    const std::vector<Mesh>& Meshes() const { return contents.meshes; }
    const std::vector<Material>& Materials() const { return contents.materials; }
    const std::vector<Skin>& Skins() const { return contents.skins; }
    const std::vector<Clip>& Clips() const { return contents.clips; }

    /// The first node named `name`, or -1.
    int FindNode(std::string_view name) const;
    /// The clip named `name`, or null.
    const Clip* FindClip(std::string_view name) const;
    /// The first material named `name`, or -1.
    int FindMaterial(std::string_view name) const;
    /// Whether the node named `name` is a joint of some skin.
    bool IsJoint(std::string_view name) const;
    /// Triangles of every mesh, counted once per node that draws it.
    std::size_t TriangleCount() const;

  private:
    std::string fileName;
    Contents contents;
};

}  // namespace engine
