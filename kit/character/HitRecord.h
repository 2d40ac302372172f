#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

/// What the kit's gun hands to everything it hits, as the argument of the
/// "OnHit" message: where the ray struck, the reverse of the shot direction,
/// the weapon's damage and who fired.
struct HitRecord {
    engine::Vector3 point;
    engine::Vector3 direction;
    float damage = 0;
    engine::ObjectRef attacker;
};
