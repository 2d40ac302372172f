/*
 * Moves an object from waypoint to waypoint in a closed round. Start builds the waypoint list;
 * each Update then picks the current waypoint, walks unless a gate or the police car flag holds
 * it, and checks arrival. `counter` links the steps: CheckArrival moves it on, and the next Update
 * reads it.
 */
#include "game/combat/CharterScript.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float kLookAhead = 6;
constexpr float kArrivalDistance = 0.1f;
constexpr std::string_view kGateName = "pasted__polySurface1";

}  // namespace

void CharterScript::Start() {
    // Without a path object the list keeps what the level data gave it.
    engine::SceneObject* path = pathsGiven.Get();
    if (!path)
        return;
    // The level's own entries are dropped, otherwise the children would be appended behind them.
    Targets.clear();
    for (engine::SceneObject* child = path->FirstChild(); child; child = child->NextSibling()) {
        Targets.emplace_back(child);
    }
}

void CharterScript::Update() {
    if (Targets.empty())
        return;
    // `counter` can come from level data, so a value outside the list restarts the round: 5 with
    // three waypoints becomes 0.
    if (counter < 0 || static_cast<size_t>(counter) >= Targets.size())
        counter = 0;
    engine::SceneObject* waypoint = Targets[static_cast<size_t>(counter)].Get();
    if (!waypoint)
        return;
    const engine::Vector3 goal = waypoint->GetTransform().Position();
    // Being held stops the movement only; arrival is still checked, so a follower waiting on its
    // waypoint can move on to the next index.
    if (!GateAhead() && !isCollideWithPoliceCar)
        Walk(goal);
    CheckArrival(goal);
}

// Casts one ray along the facing direction. Only the object reported as hit is compared, so a
// different object struck in front of the gate does not hold the follower. Without a physics world
// the way counts as free.
bool CharterScript::GateAhead() const {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(GetWorld());
    if (!physics)
        return false;
    const engine::Transform& transform = GetTransform();
    engine::RaycastOptions options;
    options.ignore.push_back(Object());  // its own body and parts
    engine::RaycastHit hit;
    if (!physics->Raycast(transform.Position() + frontoffSets, transform.Forward(), kLookAhead,
                          engine::kAllLayers, hit, options)) {
        return false;
    }
    const engine::SceneObject* struck = hit.object.Get();
    return struck && struck->Name() == kGateName;
}

void CharterScript::Walk(const engine::Vector3& waypoint) {
    engine::Transform& transform = GetTransform();
    const engine::Vector3 from = transform.Position();
    // MoveTowards stops at the waypoint instead of passing it. At speed 3 and a frame of 0.02 s
    // the step is at most 0.06 units.
    transform.SetPosition(
        engine::Vector3::MoveTowards(from, waypoint, speed * engine::Time::DeltaTime()));
    // Yaw only: the waypoint is looked at from the follower's own height.
    engine::Vector3 facing = waypoint - from;
    facing.y = 0;
    // A waypoint straight above or below leaves no horizontal direction to look in, so the old
    // rotation is kept.
    if (facing.SqrMagnitude() > 1e-8f)
        transform.SetRotation(engine::Quaternion::LookRotation(facing));
}

// With three waypoints `counter` goes 0, 1, 2; on arrival at index 2 `isComplete` is set and
// cleared again within the same call and `counter` returns to 0. An `isComplete` already true
// beforehand sends the follower to the first waypoint at its next arrival.
void CharterScript::CheckArrival(const engine::Vector3& waypoint) {
    const bool arrived =
        engine::Vector3::Distance(GetTransform().Position(), waypoint) <= kArrivalDistance;
    if (!arrived)
        return;
    if (!isComplete) {
        if (static_cast<size_t>(counter) + 1 < Targets.size()) {
            ++counter;
        } else {
            isComplete = true;
        }
    }
    // At the last waypoint: head straight back to the first one.
    if (isComplete) {
        isComplete = false;
        counter = 0;
    }
}

CharterScript* CharterScript::FindOn(const engine::SceneObject& object) {
    for (const auto& component : object.Components()) {
        engine::Component& each = *component;
        // Comparing typeid demands the exact class. A cast would also accept Chartertwoo, which
        // derives from this one.
        if (typeid(each) == typeid(CharterScript))
            return static_cast<CharterScript*>(&each);
    }
    return nullptr;
}

void CharterScript::Register() {
    using T = CharterScript;
    engine::TypeRegistry::Register<T>("CharterScript")
        .Field("speed", &T::speed)
        .Field("Targets", &T::Targets)
        .Field("pathsGiven", &T::pathsGiven)
        .Field("isComplete", &T::isComplete)
        .Field("counter", &T::counter)
        .Field("frontoffSets", &T::frontoffSets)
        .Field("isCollideWithPoliceCar", &T::isCollideWithPoliceCar)
        .Field("temp", &T::temp);
}
