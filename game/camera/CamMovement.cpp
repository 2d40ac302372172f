/*
 * Two opposing moves set the camera's height: Update sinks it at a rate scaled by frame time, and
 * the trigger handler pushes it back by a fixed amount per event. Without a Parent it still sinks
 * but no longer turns.
 */
#include "game/camera/CamMovement.h"

#include "engine/core/PhysicsEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace {

constexpr float kLowestHeight = 4.5f;
constexpr engine::Vector3 kSinkPerSecond{0, -4, 4};
constexpr engine::Vector3 kPushPerStep{0, 0.2f, -0.2f};

}  // namespace

void CamMovement::Update() {
    engine::Transform& transform = GetTransform();
    if (engine::SceneObject* parent = Parent.Get())
        transform.LookAt(parent->GetTransform().Position());
    // The height is tested before the move, so the last step can end slightly below the limit.
    if (transform.LocalPosition().y > kLowestHeight)
        transform.Translate(kSinkPerSecond * engine::Time::DeltaTime());
}

void CamMovement::OnTriggerStay(const engine::TriggerEvent&) {
    GetTransform().Translate(kPushPerStep);
}

void CamMovement::Register() {
    engine::TypeRegistry::Register<CamMovement>("CamMovement")
        .Field("Parent", &CamMovement::Parent);
}
