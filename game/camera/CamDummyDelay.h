#pragma once

#include "engine/core/Ref.h"

/// One stop of a level intro's fly-through: the point the intro camera follows
/// and how many seconds it stays on it.
struct CamDummyDelay {
    engine::ObjectRef CamDummy;
    float delay = 0;

    static void Register();
};
