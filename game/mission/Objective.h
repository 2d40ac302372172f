#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/mission/AssociatedObject.h"
#include "game/state/ObjectiveTypes.h"

/// One step of a level. For a Kill objective the associated objects are the
/// enemies to kill.
struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    bool SwitchPlayer = false;      // move the player to PositionRef when it starts
    engine::ObjectRef PositionRef;  // start point; its local yaw turns the camera
    bool Use = false;               // apply the two start lists below
    std::vector<engine::ObjectRef> AsociatedObjectsToEnable;
    std::vector<engine::ObjectRef> AsociatedObjectsToDisable;
    std::vector<AssociatedObject> AsociatedObjects;

    static void Register();
};
