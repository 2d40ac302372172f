#include "game/mission/MissionAutopilot.h"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/combat/Activedeer1.h"
#include "game/combat/ObjectiveCheckPoint.h"
#include "game/combat/CheckpointController.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "kit/character/AutopilotHooks.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/SightLine.h"

namespace {

// Enemies closer than this are fought off before a secure or rescue goal.
constexpr float kEngageDistance = 45;
// Beyond this the rifle's shot would not reach: walk closer first.
constexpr float kShootDistance = 120;

using Kind = AutopilotGoal::Kind;

// A panel under a hidden parent counts as closed, and so does an empty reference.
bool IsOpen(const engine::ObjectRef& panel) {
    const engine::SceneObject* object = panel.Get();
    return object && object->ActiveInHierarchy();
}

// Either component can report death. An object with neither, which a barrel may well be, counts as
// alive for as long as the tag search finds it.
bool IsAlive(const engine::SceneObject& object) {
    if (const auto* motor = object.GetComponent<CharacterMotor>(); motor && !motor->IsAlive())
        return false;
    const auto* health = object.GetComponent<Selvari_CharacterHealth>();
    return !health || health->Health > 0;
}

// Where a shot should land: the middle of its collider.
engine::Vector3 AimPointOf(const engine::SceneObject& object) {
    // The collider's centre is in its own local space and has to be turned into a world position.
    // Without a collider the aim is one unit above the object's origin.
    if (const auto* collider = object.GetComponentInChildren<engine::Collider>())
        return collider->GetTransform().TransformPoint(collider->Center());
    return object.GetTransform().Position() + engine::Vector3::Up();
}

// Keeps the closest candidate offered so far; on a tie the earlier one stays. Test `object` before
// using `distance`, which holds the largest float until something is offered.
struct Nearest {
    engine::SceneObject* object = nullptr;
    float distance = std::numeric_limits<float>::max();

    void Offer(engine::SceneObject* candidate, engine::Vector3 from) {
        const float d = engine::Vector3::Distance(candidate->GetTransform().Position(), from);
        if (d < distance) {
            object = candidate;
            distance = d;
        }
    }
};

std::vector<engine::SceneObject*> LiveWithTag(engine::World& world, std::string_view tag) {
    std::vector<engine::SceneObject*> live;
    for (engine::SceneObject* object : world.FindAllWithTag(tag)) {
        if (IsAlive(*object))
            live.push_back(object);
    }
    return live;
}

Nearest NearestLive(engine::World& world, std::string_view tag, engine::Vector3 from) {
    Nearest nearest;
    for (engine::SceneObject* candidate : LiveWithTag(world, tag)) nearest.Offer(candidate, from);
    return nearest;
}

// At 130 the goal is to walk to the target's position; at exactly 120 it is already to shoot, at
// the aim point.
AutopilotGoal ShootOrApproach(engine::SceneObject& target, float distance) {
    if (distance > kShootDistance)
        return {Kind::Reach, &target, target.GetTransform().Position()};
    return {Kind::Shoot, &target, AimPointOf(target)};
}

// Nothing solid between the player's eyes and the middle of `target`.
bool InClearView(engine::World& world, const engine::SceneObject& player,
                 const engine::SceneObject& target) {
    constexpr float kEyeHeight = 1.5f;
    const engine::Vector3 eye = player.GetTransform().Position() + engine::Vector3::Up() * kEyeHeight;
    return SightLine::Clear(world, eye, AimPointOf(target), ~0u, &player, &target);
}

// Weapon index 0 counts as unarmed, as does a player without a motor.
bool IsArmed(const engine::SceneObject& player) {
    const auto* motor = player.GetComponent<CharacterMotor>();
    return motor && motor->CurrentWeaponIndex() != 0;
}

// A walker on its way (a sentry to the alarm, an officer to the helicopter) is
// the most urgent target: his arrival fails the mission.
bool IsRunner(const engine::SceneObject& enemy) {
    const auto* walker = enemy.GetComponent<Activedeer1>();
    return walker && walker->Enabled();
}

// The control under `root` whose click calls `method`.
engine::SceneObject* ButtonCalling(engine::SceneObject& root, std::string_view method) {
    // Searches depth first, the object itself before its children, and returns the first match.
    if (const auto* button = root.GetComponent<engine::Button>()) {
        for (const engine::Binding& binding : button->onClick) {
            if (binding.method == method)
                return &root;
        }
    }
    for (engine::SceneObject* child : root.Children()) {
        if (engine::SceneObject* found = ButtonCalling(*child, method))
            return found;
    }
    return nullptr;
}

// With a dialog open, the control that plays on: next after a win, retry after a
// loss or a time-up, resume a pause. Nothing when no dialog is open.
std::optional<AutopilotGoal> DialogGoal(const KQ27_Panels_Handler& panels) {
    const std::pair<const engine::ObjectRef*, std::string_view> choices[] = {
        {&panels.successPanel, "OnTapNext"},
        {&panels.failedPanel, "RestartOnFail"},
        {&panels.TimeUpPanel, "OnTapRestart"},
        {&panels.pausedPanel, "OnTapResume"},
    };
    for (const auto& [panel, method] : choices) {
        if (!IsOpen(*panel))
            continue;
        engine::SceneObject* control = ButtonCalling(*panel->Get(), method);
        // An open dialog without the wanted button gives an empty goal, not nullopt. That makes
        // Goal stop there instead of playing on behind the dialog.
        return control ? AutopilotGoal{Kind::Press, control, {}} : AutopilotGoal{};
    }
    return std::nullopt;
}

}  // namespace

void MissionAutopilot::Install() {
    AutopilotHooks::goal = &MissionAutopilot::Goal;
    AutopilotHooks::outcome = &MissionAutopilot::Outcome;
}

// A pause or rate dialog still counts as playing, as does a scene without a dialogs object.
AutopilotOutcome MissionAutopilot::Outcome(engine::World&) {
    const KQ27_Panels_Handler* panels = KQ27_Panels_Handler::instance;
    if (!panels)
        return AutopilotOutcome::Playing;
    if (IsOpen(panels->successPanel))
        return AutopilotOutcome::Won;
    if (IsOpen(panels->failedPanel) || IsOpen(panels->TimeUpPanel))
        return AutopilotOutcome::Lost;
    return AutopilotOutcome::Playing;
}

AutopilotGoal MissionAutopilot::Goal(engine::World& world) {
    const Kq27_Game_Controller* controller = Kq27_Game_Controller::instance;
    if (!controller)
        return {};
    // Play counts once the level's intro has handed over (the state is Start by then).
    engine::SceneObject* play = controller->PlayButton.Get();
    if (play && play->ActiveInHierarchy() && controller->State == GameStates::Start)
        return {Kind::Press, play, {}};
    if (const KQ27_Panels_Handler* panels = KQ27_Panels_Handler::instance) {
        if (std::optional<AutopilotGoal> dialog = DialogGoal(*panels))
            return *dialog;
    }
    const Pexari_ObjectiveHandler* handler = Pexari_ObjectiveHandler::instance;
    engine::SceneObject* player = controller->player.Get();
    // ObjectiveGoal uses the handler and its current objective without testing them, so it must be
    // called only after this check. During a fade the autopilot waits.
    if (!handler || handler->IsFading() || !player || !handler->CurrentObjective())
        return {};
    return ObjectiveGoal(world, *player);
}

AutopilotGoal MissionAutopilot::ObjectiveGoal(engine::World& world, engine::SceneObject& player) {
    const engine::Vector3 at = player.GetTransform().Position();
    const bool kill =
        Pexari_ObjectiveHandler::instance->CurrentObjective()->type == ObjectiveTypes::Kill;
    const bool armed = IsArmed(player);

    Nearest enemy;
    Nearest inView;
    Nearest runner;
    for (engine::SceneObject* candidate : LiveWithTag(world, "Enemy")) {
        enemy.Offer(candidate, at);
        if (InClearView(world, player, *candidate))
            inView.Offer(candidate, at);
        if (IsRunner(*candidate))
            runner.Offer(candidate, at);
    }
    // As a player would: the nearest he can hit now, before one he would have to go round.
    if (inView.object && (kill || inView.distance <= kEngageDistance))
        enemy = inView;
    if (armed && runner.object)
        return ShootOrApproach(*runner.object, runner.distance);
    if (armed && enemy.object && (kill || enemy.distance <= kEngageDistance))
        return ShootOrApproach(*enemy.object, enemy.distance);
    if (kill)
        return {};

    if (armed) {
        // A barrel close by takes the turret or tower beside it down with it.
        const Nearest explosive = NearestLive(world, "explosive", at);
        if (explosive.object && explosive.distance <= kEngageDistance)
            return {Kind::Shoot, explosive.object, AimPointOf(*explosive.object)};
        const Nearest missionObject = NearestLive(world, "MissionObj", at);
        if (missionObject.object)
            return ShootOrApproach(*missionObject.object, missionObject.distance);
    }
    // A route's next checkpoint comes before the objective's own.
    for (const CheckpointController* route : world.FindComponents<CheckpointController>()) {
        const Checkpoint* next = route->CurrentCheckpoint.Get();
        if (next && route->Enabled() && next->Object()->ActiveInHierarchy())
            return {Kind::Reach, next->Object(), next->GetTransform().Position()};
    }
    Nearest checkpoint;
    for (CheckPoint* candidate : world.FindComponents<CheckPoint>()) {
        if (candidate->Enabled())
            checkpoint.Offer(candidate->Object(), at);
    }
    if (checkpoint.object)
        return {Kind::Reach, checkpoint.object, checkpoint.object->GetTransform().Position()};
    return {};
}
