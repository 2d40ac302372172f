/*
 * Builds hit records and fires guns on behalf of scenario steps. Selector texts are resolved
 * against the current World through FirstMatch, and the objects found supply positions, attackers
 * and colliders. Each helper returns an error text on failure and nothing on success, and the
 * callers pass such texts up unchanged. Installation places two of the helpers in the shared hook
 * table.
 */
#include "app/runtime/KitScenarioHooks.h"

#include <string>
#include <vector>

#include "app/runner/ScenarioHooks.h"
#include "app/runner/Selector.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "kit/character/Gun.h"
#include "kit/character/HitRecord.h"

namespace {

using nlohmann::json;

std::string Quoted(const engine::SceneObject& object) {
    return "\"" + object.Name() + "\"";
}

// The first object `text` selects; an error text when it is not a selector or selects nothing.
std::optional<std::string> FirstMatch(const json& text, const char* key,
                                      engine::SceneObject*& found) {
    if (!text.is_string())
        return std::string("send: \"") + key + "\" must be a selector text";
    std::string error;
    std::optional<Selector> selector = Selector::Parse(text.get<std::string>(), false, error);
    if (!selector)
        return std::string("send: \"") + key + "\": " + error;
    std::vector<engine::SceneObject*> objects = selector->Objects(engine::World::Current());
    // No match is an error, so on success `found` is not null. Several matches are accepted and
    // the first one is used.
    if (objects.empty())
        return std::string("send: \"") + key + "\": no object matches \"" + selector->Text() + "\"";
    found = objects.front();
    return std::nullopt;
}

std::optional<std::string> ReadPoint(const json& value, engine::Vector3& point) {
    // A string is taken as a selector and gives the position of the object it finds, so a send
    // step can aim at an object without knowing its coordinates.
    if (value.is_string()) {
        engine::SceneObject* at = nullptr;
        if (auto error = FirstMatch(value, "point", at))
            return error;
        point = at->GetTransform().Position();
        return std::nullopt;
    }
    if (!value.is_array() || value.size() != 3)
        return "send: \"point\" is [x, y, z] or a selector";
    // Each part is checked before the conversion below, since get<float> throws on a value such as
    // a text. [1, 2.5, 0] passes, [1, "2", 0] gives the error.
    for (const json& part : value) {
        if (!part.is_number())
            return "send: \"point\" is [x, y, z] or a selector";
    }
    point = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return std::nullopt;
}

std::optional<std::string> MakeHitRecord(const json& step, engine::SceneObject& target,
                                         engine::MessageArg& arg) {
    HitRecord record;
    if (step.contains("damage")) {
        if (!step["damage"].is_number())
            return "send: \"damage\" must be a number";
        record.damage = step["damage"].get<float>();
    }

    if (step.contains("point")) {
        if (auto error = ReadPoint(step["point"], record.point))
            return error;
    } else {
        record.point = target.GetTransform().Position();
    }

    // Without "from" the attacker and the direction keep the defaults of HitRecord. With the
    // attacker at (0, 0, 5) and the target at the origin the direction is (0, 0, 1).
    if (step.contains("from")) {
        engine::SceneObject* attacker = nullptr;
        if (auto error = FirstMatch(step["from"], "from", attacker))
            return error;
        record.attacker = attacker;
        // The shot went from the attacker to the target; the record points back.
        record.direction =
            (attacker->GetTransform().Position() - target.GetTransform().Position()).Normalized();
    }
    // Set last, so a step with a bad value leaves the caller's argument untouched.
    arg = record;
    return std::nullopt;
}

// Searches the target and its children, passing over colliders that are not live; null when none
// is left.
engine::Collider* AimCollider(const engine::SceneObject& target) {
    for (engine::Collider* collider : target.GetComponentsInChildren<engine::Collider>()) {
        if (collider->IsLive())
            return collider;
    }
    return nullptr;
}

std::optional<std::string> Shoot(engine::SceneObject& target, engine::SceneObject& shooter) {
    Gun* gun = nullptr;
    // The first live gun in search order is used, so a shooter carrying several live ones fires
    // just that one.
    for (Gun* carried : shooter.GetComponentsInChildren<Gun>()) {
        if (carried->IsLive()) {
            gun = carried;
            break;
        }
    }
    if (!gun)
        return "shoot: " + Quoted(shooter) + " carries no active kit gun";
    engine::Collider* collider = AimCollider(target);
    if (!collider)
        return "shoot: " + Quoted(target) + " has no live collider to aim at";
    const Gun::Shot shot = gun->FireAt(collider->WorldShape().center);
    // A miss counts as success: the step asks for a shot, not for a hit. Other outcomes mean that
    // the gun did not fire, and their description goes into the error.
    if (shot != Gun::Shot::Hit && shot != Gun::Shot::Missed) {
        return "shoot: the gun of " + Quoted(shooter) + " did not fire: " + Gun::Describe(shot);
    }
    return std::nullopt;
}

}  // namespace

void InstallKitScenarioHooks() {
    // A reference to the shared table, so the hooks set elsewhere, such as encrypt, stay in place.
    ScenarioHooks& hooks = ScenarioHooks::Installed();
    hooks.makeHitRecord = &MakeHitRecord;
    hooks.shoot = &Shoot;
}
