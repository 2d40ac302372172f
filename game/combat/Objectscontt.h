#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// The camera rigs the last shot switches between. Sits on the object tagged
/// "objconn".
class Objectscontt : public engine::Behaviour {
  public:
    engine::ObjectRef Mcam;       // the player's camera rig (kit third-person camera)
    engine::ObjectRef Bulletcam;  // the bullet camera rig, inactive until the last shot
    engine::ObjectRef playerr;    // shown while the bullet camera runs

    static void Register();
};
