#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// One live particle of the shared pool, as the renderer draws it.
struct Particle {
    Vector3 position;  // world space (for local-space emitters: origin + offset)
    Vector3 offset;    // from the emitter's origin, local-space emitters only
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float travelled = 0;
    float size = 0;
    Color color;
    uint32_t slot = 0;  // the emitter record it belongs to
};

}  // namespace engine
