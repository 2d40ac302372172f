#include "game/mission/ObjectiveGuide.h"

#include <cctype>
#include <limits>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/Waypoint.h"
#include "game/combat/Checkpoint.h"
#include "game/combat/CheckpointController.h"
#include "game/combat/ObjectiveCheckPoint.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/Objective.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/PlayerController.h"
#include "kit/character/PlayerControls.h"

namespace {

constexpr std::string_view kEnemyTag = "Enemy";
constexpr std::string_view kCarryPrefix = "Carry_";
// Tags of what an objective is won by destroying.
constexpr std::string_view kDestroyTags[] = {"MissionObj", "tank"};

// What an objective entry stands for in the world now: its spawned copy, or the placed
// object; null when it is gone or switched off.
engine::SceneObject* LiveObjectOf(const AssociatedObject& entry) {
    engine::SceneObject* object = entry.Prefab ? entry.Instanced.Get() : entry.AObject.Get();
    return object && object->ActiveInHierarchy() ? object : nullptr;
}

bool IsLivingFighter(const engine::SceneObject& object) {
    const auto* motor = object.GetComponent<CharacterMotor>();
    return motor && motor->IsAlive() && object.GetComponent<AIController>() &&
           object.ActiveInHierarchy();
}

bool IsToDestroy(const engine::SceneObject& object) {
    for (std::string_view tag : kDestroyTags) {
        if (object.CompareTag(tag))
            return true;
    }
    return false;
}

// The checkpoint a route under `object` leads to now.
engine::SceneObject* RouteCheckpoint(engine::SceneObject& object) {
    for (auto* route : object.GetComponentsInChildren<CheckpointController>()) {
        if (Checkpoint* current = route->CurrentCheckpoint.Get();
            current && current->Object()->ActiveInHierarchy()) {
            return current->Object();
        }
    }
    return nullptr;
}

float GroundDistance(const engine::SceneObject& a, const engine::SceneObject* b) {
    if (!b)
        return 0;
    return engine::Vector3::FlatDistance(a.GetTransform().Position(), b->GetTransform().Position());
}

}  // namespace

std::string ObjectiveGuide::SpokenName(const std::string& objectName) {
    std::string_view name = objectName;
    // The level's own prefix: "L12_".
    if (name.size() > 1 && name[0] == 'L' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        size_t end = 1;
        while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
        if (end < name.size() && name[end] == '_')
            name.remove_prefix(end + 1);
    }
    if (name.starts_with("CP_"))
        name.remove_prefix(3);
    if (name.starts_with(kCarryPrefix))
        name.remove_prefix(kCarryPrefix.size());
    if (name.starts_with("Checkpoint") ||
        (name.starts_with("CP") && name.find_first_not_of("0123456789", 2) == std::string::npos)) {
        return "checkpoint";
    }
    // Words start at a capital after a small letter; a run of capitals is one word (APC).
    std::string spoken;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_' || std::isdigit(static_cast<unsigned char>(c))) {
            if (!spoken.empty() && spoken.back() != ' ')
                spoken += ' ';
            continue;
        }
        const bool upper = std::isupper(static_cast<unsigned char>(c));
        const bool afterSmall = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        if (upper && afterSmall && spoken.back() != ' ')
            spoken += ' ';
        const bool inRun = upper && ((i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]))) ||
                                     (i + 1 < name.size() &&
                                      std::isupper(static_cast<unsigned char>(name[i + 1]))));
        spoken += inRun ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    while (!spoken.empty() && spoken.back() == ' ') spoken.pop_back();
    // The end of a route is named by its place in it.
    if (spoken == "final")
        return "final checkpoint";
    return spoken;
}

const Objective* ObjectiveGuide::Running() const {
    const Pexari_ObjectiveHandler* objectives = Pexari_ObjectiveHandler::instance;
    const Kq27_Game_Controller* mission = Kq27_Game_Controller::instance;
    if (!objectives || !mission || mission->State != GameStates::Start)
        return nullptr;
    if (objectives->IsFading())
        return nullptr;
    return objectives->CurrentObjective();
}

bool ObjectiveGuide::PlayerInControl() const {
    // Not over the briefing, a dialog, a cut-scene or the last shot's camera.
    const engine::SceneObject* by = Player();
    const auto* controller = by ? by->GetComponent<PlayerController>() : nullptr;
    return controller && PlayerControls::Up(*controller);
}

engine::SceneObject* ObjectiveGuide::Player() const {
    if (engine::SceneObject* set = player.Get())
        return set;
    return GetWorld().FindWithTag("Player");
}

engine::SceneObject* ObjectiveGuide::NearestEnemy(const Objective& objective) const {
    const engine::SceneObject* from = Player();
    engine::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    auto offer = [&](engine::SceneObject* candidate) {
        if (!candidate || !IsLivingFighter(*candidate))
            return;
        if (const float d = GroundDistance(*candidate, from); d < best) {
            best = d;
            nearest = candidate;
        }
    };
    for (const AssociatedObject& entry : objective.AsociatedObjects) offer(LiveObjectOf(entry));
    if (nearest)
        return nearest;
    // Any enemy's death counts for a kill objective: lead to the nearest one left.
    for (engine::SceneObject* enemy : GetWorld().FindAllWithTag(kEnemyTag)) offer(enemy);
    return nearest;
}

engine::SceneObject* ObjectiveGuide::PlaceToGo(const Objective& objective, bool& destroy) const {
    engine::SceneObject* checkpoint = nullptr;
    for (const AssociatedObject& entry : objective.AsociatedObjects) {
        engine::SceneObject* object = LiveObjectOf(entry);
        if (!object)
            continue;
        if (engine::SceneObject* onRoute = RouteCheckpoint(*object)) {
            destroy = false;
            return onRoute;
        }
        if (IsToDestroy(*object)) {
            destroy = true;
            return object;
        }
        if (!checkpoint && object->GetComponent<CheckPoint>())
            checkpoint = object;
    }
    destroy = false;
    return checkpoint;
}

std::string ObjectiveGuide::LineFor(const Objective& objective, const engine::SceneObject* to,
                                    bool destroy) const {
    if (objective.type == ObjectiveTypes::Kill) {
        const auto total = static_cast<int32_t>(objective.AsociatedObjects.size());
        const int32_t left = Pexari_ObjectiveHandler::instance->Enemies;
        return "Kill the guards " + std::to_string(total - left) + "/" + std::to_string(total);
    }
    if (!to)
        return "Hold your position";
    const std::string where = SpokenName(to->Name());
    if (destroy)
        return "Destroy the " + where;
    // What this objective puts in the player's arms is what he carries there.
    for (const engine::ObjectRef& enabled : objective.AsociatedObjectsToEnable) {
        if (const engine::SceneObject* object = enabled.Get();
            object && object->Name().starts_with(kCarryPrefix)) {
            return "Carry the " + SpokenName(object->Name()) + " to the " + where;
        }
    }
    return "Reach the " + where;
}

int32_t ObjectiveGuide::LivingEnemies() const {
    int32_t living = 0;
    for (const engine::SceneObject* enemy : GetWorld().FindAllWithTag(kEnemyTag)) {
        if (IsLivingFighter(*enemy))
            ++living;
    }
    return living;
}

void ObjectiveGuide::LateUpdate() {
    const Objective* objective = Running();
    engine::SceneObject* to = nullptr;
    bool destroy = false;
    guiding = objective && PlayerInControl();
    if (objective) {
        to = objective->type == ObjectiveTypes::Kill ? NearestEnemy(*objective)
                                                     : PlaceToGo(*objective, destroy);
        line = LineFor(*objective, to, destroy);
        enemiesLeft = objective->type == ObjectiveTypes::Kill
                          ? Pexari_ObjectiveHandler::instance->Enemies
                          : LivingEnemies();
    } else {
        line.clear();
        enemiesLeft = 0;
    }
    target = guiding ? to : nullptr;
    Show();
}

void ObjectiveGuide::Show() {
    if (engine::SceneObject* panel = objectivePanel.Get(); panel && panel->ActiveSelf() != guiding)
        panel->SetActive(guiding);
    if (engine::Text* text = objectiveText.Get())
        text->text = line;
    if (engine::Text* text = killsText.Get(); text && Pexari_ObjectiveHandler::instance)
        text->text = std::to_string(Pexari_ObjectiveHandler::instance->enemies_killedd);
    if (engine::Text* text = enemiesLeftText.Get())
        text->text = line.empty() ? "" : "Enemies left: " + std::to_string(enemiesLeft);
    if (engine::Waypoint* marker = waypoint.Get()) {
        marker->target = target;
        if (!marker->from)
            marker->from = Player();
    }
}

void ObjectiveGuide::Register() {
    engine::TypeRegistry::Register<ObjectiveGuide>("ObjectiveGuide")
        .Field("objectiveText", &ObjectiveGuide::objectiveText)
        .Field("objectivePanel", &ObjectiveGuide::objectivePanel)
        .Field("killsText", &ObjectiveGuide::killsText)
        .Field("enemiesLeftText", &ObjectiveGuide::enemiesLeftText)
        .Field("waypoint", &ObjectiveGuide::waypoint)
        .Field("player", &ObjectiveGuide::player);
}
