#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

/// Walks its object along the children of `pathsGiven` (in child order), then straight back
/// to the first and round again, for ever. Soldiers, deer, cars and the helicopter use it. It
/// waits while the object named "pasted__polySurface1" (a gate) is less than 6 units ahead.
class CharterScript : public engine::Behaviour {
  public:
    float speed = 0;  // units per second
    std::vector<engine::ObjectRef> Targets;
    engine::ObjectRef pathsGiven;
    bool isComplete = false;
    int32_t counter = 0;
    engine::Vector3 frontoffSets;  // added to the position for the look-ahead ray
    bool isCollideWithPoliceCar = false;
    engine::ObjectRef temp;

    void Start() override;
    void Update() override;

    /// The CharterScript of `object` itself, never its twin Chartertwoo; null when absent.
    static CharterScript* FindOn(const engine::SceneObject& object);

    static void Register();

  private:
    bool GateAhead() const;
    void Walk(const engine::Vector3& waypoint);
    void CheckArrival(const engine::Vector3& waypoint);
};
