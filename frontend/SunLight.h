#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class World;
}

/// The sun the window lights a world with: the scene's first live directional Light, or a
/// warm low-afternoon desert sun when the scene has none. Colours are linear.
struct SunLight {
    engine::Vector3 toSun;   // unit, from the ground towards the sun
    engine::Vector3 colour;  // linear, times the intensity
    bool shadows = true;

    static SunLight Of(const engine::World& world);
    static SunLight Default();
    /// An sRGB channel (0..1) as linear light.
    static float ToLinear(float srgb);
    /// The inverse: a linear colour channel (a glTF material's) as sRGB, the way scene
    /// colours are written.
    static float ToSrgb(float linear);
};
