#include "frontend/WorldDrawList.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldBar.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

engine::Color Multiply(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void AddMesh(const engine::SceneObject& object, const engine::MeshRenderer& renderer,
             std::vector<WorldDrawList::Item>& items) {
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh.IsSet())
        return;
    const engine::Transform& t = object.GetTransform();
    WorldDrawList::Item item;
    item.mesh = filter->mesh.Name();
    item.modelFile = filter->model;
    item.object = &object;
    item.model = Matrix4::Pose(t.Position(), t.Rotation(), t.LossyScale());
    if (const engine::Material* material = renderer.FirstMaterial()) {
        item.color = material->color;
        item.texture = material->mainTexture;
        if (!item.texture)
            item.textureName = material->mainTextureName;
    }
    items.push_back(std::move(item));
}

// The pivot's y runs down while the quad's y runs up, so the two terms of the offset subtract in
// opposite order. For a sprite 2 units high with its pivot at the bottom (y = 1), the offset is (1
// - 0.5) * 2 = 1: the quad rises by 1 and its lower edge rests on the object.
void AddSprite(const engine::SceneObject& object, const engine::SpriteRenderer& renderer,
               std::vector<WorldDrawList::Item>& items) {
    if (!renderer.sprite)
        return;
    const engine::Sprite& sprite = *renderer.sprite;
    const engine::Transform& t = object.GetTransform();
    // The quad is centred on the origin; the pivot (from the top-left) sits on the object.
    const Vector3 offset{(0.5f - sprite.GetPivot().x) * sprite.UnitWidth(),
                         (sprite.GetPivot().y - 0.5f) * sprite.UnitHeight(), 0};
    WorldDrawList::Item item;
    item.mesh = "quad";
    // Read from right to left: the quad is scaled to the sprite's size, shifted by the pivot
    // offset, then posed with the object. The offset is already in sprite units, so shifting
    // before the size scale would multiply it by that size again.
    item.model = Matrix4::Pose(t.Position(), t.Rotation(), t.LossyScale()) *
                 Matrix4::Translation(offset) *
                 Matrix4::Scale({sprite.UnitWidth(), sprite.UnitHeight(), 1});
    const engine::Material* material = renderer.FirstMaterial();
    // Both tints count: a half-transparent renderer over a half-transparent material gives an
    // alpha of 0.25.
    item.color = material ? Multiply(renderer.color, material->color) : renderer.color;
    item.sprite = renderer.sprite;
    items.push_back(std::move(item));
}

// The collider an object without a renderer is drawn as: its first enabled solid box,
// sphere or capsule, in that order. Triggers are volumes nobody sees.
const engine::Collider* DrawnCollider(const engine::SceneObject& object) {
    auto solid = [](const engine::Collider* c) { return c && c->Enabled() && !c->isTrigger; };
    if (const auto* box = object.GetComponent<engine::BoxCollider>(); solid(box))
        return box;
    if (const auto* sphere = object.GetComponent<engine::SphereCollider>(); solid(sphere))
        return sphere;
    if (const auto* capsule = object.GetComponent<engine::CapsuleCollider>(); solid(capsule))
        return capsule;
    return nullptr;
}

// The shape is the one physics uses; the mesh turns with the object so its facets stay put
// on a spinning body.
void AddCollider(const engine::Collider& collider, std::vector<WorldDrawList::Item>& items) {
    const engine::Shape shape = collider.WorldShape();
    const Quaternion rotation = collider.GetTransform().Rotation();
    WorldDrawList::Item item;
    item.color = WorldDrawList::kColliderColor;
    switch (shape.kind) {
        case engine::Shape::Kind::Box:
            item.mesh = "box";
            item.model = Matrix4::Pose(shape.center, shape.rotation, shape.halfExtents * 2);
            break;
        case engine::Shape::Kind::Sphere: {
            const float diameter = 2 * shape.radius;
            item.mesh = "sphere";
            item.model = Matrix4::Pose(shape.center, rotation, {diameter, diameter, diameter});
            break;
        }
        case engine::Shape::Kind::Capsule: {
            // The mesh is made along y, so a capsule along x or z is turned onto its axis.
            const int direction = static_cast<const engine::CapsuleCollider&>(collider).Direction();
            const Quaternion toAxis = direction == 0   ? Quaternion::Euler(0, 0, 90)
                                      : direction == 2 ? Quaternion::Euler(90, 0, 0)
                                                       : Quaternion::Identity();
            item.mesh = "capsule";
            item.capsuleRadius = shape.radius;
            item.capsuleHeight = 2 * (shape.halfSegment + shape.radius);
            item.model = Matrix4::Pose(shape.center, rotation * toAxis, {1, 1, 1});
            break;
        }
        case engine::Shape::Kind::Terrain:  // drawn by TerrainMesh
            return;
    }
    items.push_back(std::move(item));
}

void AddBar(const engine::WorldBar& bar, const engine::Camera& camera,
            std::vector<WorldDrawList::Item>& items) {
    // Bars face the camera; the fill grows from the left.
    const Quaternion facing = camera.GetTransform().Rotation();
    const Vector3 centre = bar.GetTransform().Position() + bar.offset;
    const float width = bar.size.x;
    const float height = bar.size.y;
    const float fill = std::clamp(bar.fill, 0.0f, 1.0f);
    WorldDrawList::Item back;
    back.mesh = "quad";
    back.color = bar.backColor;
    back.unlit = true;  // an overlay: no sun, shade or haze
    back.model = Matrix4::Pose(centre, facing, {width, height, 1});
    items.push_back(back);
    if (fill <= 0)
        return;
    WorldDrawList::Item front = back;
    front.color = bar.fillColor;
    // Slightly towards the camera so it wins the depth test.
    front.model = Matrix4::Pose(centre, facing, {1, 1, 1}) *
                  Matrix4::Translation({-(1 - fill) * width / 2, 0, -0.01f}) *
                  Matrix4::Scale({fill * width, height, 1});
    items.push_back(front);
}

// An object dressed by a drawn child (its look) is not drawn again as its collider.
bool HasLook(const engine::SceneObject& object) {
    // Searches the whole subtree, not just direct children. Having a renderer is enough; one that
    // is switched off counts too.
    for (const engine::SceneObject* child : object.Children()) {
        if (child->GetComponent<engine::MeshRenderer>() ||
            child->GetComponent<engine::SpriteRenderer>() || HasLook(*child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Bit n of the mask stands for layer n: a mask of 5 shows layers 0 and 2, and -1 shows all 32. The
// range check also keeps the shift below the width of the mask, beyond which its result is
// undefined.
bool WorldDrawList::LayerVisible(int cullingMask, int layer) {
    if (layer < 0 || layer > 31)
        return false;
    return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

std::vector<WorldDrawList::Item> WorldDrawList::Collect(const engine::World& world,
                                                        const engine::Camera& camera) {
    std::vector<Item> items;
    std::vector<const engine::WorldBar*> bars;
    // The walk skips inactive objects with their children; bars are drawn last.
    world.ForEachObject(
        [&](engine::SceneObject& object) {
            if (!LayerVisible(camera.cullingMask, object.Layer()))
                return;
            for (const auto* bar : object.GetComponents<engine::WorldBar>()) {
                if (bar->Enabled())
                    bars.push_back(bar);
            }
            bool hasRenderer = false;
            for (const auto* renderer : object.GetComponents<engine::MeshRenderer>()) {
                hasRenderer = true;
                if (renderer->Enabled())
                    AddMesh(object, *renderer, items);
            }
            for (const auto* renderer : object.GetComponents<engine::SpriteRenderer>()) {
                hasRenderer = true;
                if (renderer->Enabled())
                    AddSprite(object, *renderer, items);
            }
            if (hasRenderer)
                return;
            if (const engine::Collider* collider = DrawnCollider(object);
                collider && !HasLook(object)) {
                AddCollider(*collider, items);
            }
        },
        false);
    for (const auto* bar : bars) AddBar(*bar, camera, items);
    return items;
}
