#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "frontend/Matrix4.h"

namespace engine {
class ModelAsset;
class ModelPose;
}  // namespace engine

/// How a model's meshes are laid out for drawing, without GL: the vertices of each of its
/// primitives and where each primitive goes in the world, in the bind pose or a posed one.
class ModelParts {
  public:
    /// One vertex as the GPU takes it. Joints and weights ride along for skinning; a mesh
    /// without a skin has joint 0 at weight 1.
    struct Vertex {
        engine::Vector3 position;
        engine::Vector3 normal;
        engine::Color color;
        std::array<std::uint16_t, 4> joints;
        std::array<float, 4> weights;
    };

    /// One primitive to draw: which, where, and in what colour. A skinned primitive sits at
    /// the object's pose and is bent by its skin's joint matrices.
    struct Placement {
        int mesh = 0;
        int primitive = 0;
        Matrix4 model;
        engine::Color color;
        int skin = -1;  // into the model's Skins(), or -1 for a rigid part
    };

    /// What to draw of a model and how: each material's colour (after the object's swaps),
    /// and the nodes drawn (empty for the whole scene tree).
    struct Look {
        std::vector<engine::Color> materialColours;  // by material index
        std::vector<int> parts;                      // node indices, each drawn on its own
    };

    /// The vertices of primitive `primitive` of mesh `mesh` (white where the file gives no
    /// vertex colours).
    static std::vector<Vertex> Vertices(const engine::ModelAsset& asset, int mesh, int primitive);
    /// Every primitive of every node of the model's scene with a mesh, in tree order, placed
    /// at `pose` times the node's place in the tree, coloured by its material (white when it
    /// has none). A skinned mesh follows its skeleton, not its node, so it sits at `pose`.
    static std::vector<Placement> Place(const engine::ModelAsset& asset, const Matrix4& pose);
    /// As Place, with the nodes where `nodePose` has them and drawn as `look` says.
    static std::vector<Placement> Place(const engine::ModelAsset& asset, const Matrix4& pose,
                                        const engine::ModelPose& nodePose, const Look& look);

    /// The look of `swaps` ("Name=Other": Name's primitives drawn in Other's colour) and
    /// `parts` (node names). A name the model lacks is left out and told in `problems`.
    static Look LookOf(const engine::ModelAsset& asset, const std::vector<std::string>& swaps,
                       const std::vector<std::string>& parts, std::vector<std::string>& problems);
};
