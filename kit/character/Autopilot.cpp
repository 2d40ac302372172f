#include "kit/character/Autopilot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "kit/character/AutopilotHooks.h"
#include "kit/character/PlayerController.h"
#include "kit/character/ThirdPersonCamera.h"

namespace {

// Frames between two presses: a pressed control usually hides or opens
// something, and the next goal should see the result.
constexpr long kPressGap = 10;
// Eye height the walk looks along, so the camera stays level while walking.
constexpr float kLookHeight = 1.4f;
// How far from the aimed point the aim ray may stop and still strike the target.
constexpr float kClearShot = 2.5f;

}  // namespace

PlayerController* Autopilot::Controller(engine::World& world) {
    engine::SceneObject* player = world.FindWithTag("Player");
    auto* controller = player ? player->GetComponent<PlayerController>() : nullptr;
    if (!controller || !controller->Enabled())
        return nullptr;
    // The rig is off while another camera holds the view (the last shot, a walk).
    const ThirdPersonCamera* camera = controller->Camera();
    if (!camera || !camera->Object()->ActiveInHierarchy())
        return nullptr;
    return controller;
}

AutopilotGoal Autopilot::Step(engine::World& world) {
    const AutopilotGoal goal = AutopilotHooks::Goal(world);
    if (goal.kind == AutopilotGoal::Kind::Press) {
        Press(world, goal);
        return goal;
    }
    PlayerController* controller = idle ? nullptr : Controller(world);
    if (!controller)
        return goal;
    if (goal.kind == AutopilotGoal::Kind::Shoot) {
        Shoot(*controller, goal);
    } else if (goal.kind == AutopilotGoal::Kind::Reach) {
        controller->AimAt(goal.point + engine::Vector3::Up() * kLookHeight);
        controller->MoveTowards(goal.point);
    }
    return goal;
}

void Autopilot::Press(engine::World& world, const AutopilotGoal& goal) {
    // A new world starts counting frames again.
    if (world.Frame() < lastPressFrame)
        lastPressFrame = -kPressGap;
    if (!goal.target || world.Frame() - lastPressFrame < kPressGap)
        return;
    auto* button = goal.target->GetComponent<engine::Button>();
    if (button && button->CanClick() && button->Click()) {
        lastPressFrame = world.Frame();
        ++presses;
    }
}

void Autopilot::Shoot(PlayerController& controller, const AutopilotGoal& goal) {
    controller.AimAt(goal.point);
    const engine::Vector3 seen = controller.AimPoint();
    if (goal.target && (seen - goal.point).Magnitude() > kClearShot) {
        // Something stands in the way: get round it by walking at the target.
        controller.MoveTowards(goal.target->GetTransform().Position());
        return;
    }
    // Stand still to shoot: the aim is exact and the walk would carry it off.
    controller.MoveTowards(controller.GetTransform().Position());
    controller.FireOnce();
}
