#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "frontend/Matrix4.h"

namespace engine {
class Camera;
class SceneObject;
class Sprite;
class Texture;
class World;
}  // namespace engine

/// What the 3D pass draws this frame, as seen by one camera: every enabled renderer, the
/// collider shapes of objects that have no renderer, and the enabled world bars. No GL here.
class WorldDrawList {
  public:
    /// Colliders without a renderer are drawn in this colour.
    static constexpr engine::Color kColliderColor{0.62f, 0.6f, 0.56f, 1};

    struct Item {
        /// An engine::Mesh primitive name or a model part's name; "capsule" items give their
        /// own proportions in capsuleRadius / capsuleHeight (the model matrix keeps scale 1).
        std::string mesh;
        /// A model file of data/models/ drawn in place of `mesh` when it loads, or "".
        std::string modelFile;
        Matrix4 model;
        engine::Color color;
        std::shared_ptr<const engine::Texture> texture;  // a run-time picture, or null
        std::string textureName;                         // a data-folder texture, or ""
        std::shared_ptr<const engine::Sprite> sprite;    // for sprite renderers
        float capsuleRadius = 0.5f;
        float capsuleHeight = 2.0f;
        /// Drawn in its own colour, without sun, shade or haze (overlays such as health bars).
        bool unlit = false;
        /// The object whose MeshFilter names `modelFile`: its animation, swaps, parts and
        /// attachment say how the model is drawn.
        const engine::SceneObject* object = nullptr;
        /// A posed skinned mesh: its skin's joint matrices, 16 floats each (column-major);
        /// null for a rigid one. Each such item is drawn on its own.
        std::shared_ptr<const std::vector<float>> jointPalette;
        /// False where nothing could lie in its shadow (the terrain's floor).
        bool castsShadow = true;
    };

    /// The items of `world` on the layers of `camera`'s culling mask.
    static std::vector<Item> Collect(const engine::World& world, const engine::Camera& camera);

    /// Whether `layer` is drawn by a camera with `cullingMask`.
    static bool LayerVisible(int cullingMask, int layer);
};
