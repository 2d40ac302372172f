#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

/// Where a marker on a world point goes on the screen: on the point while it is in view,
/// else on the edge of the screen (inset, clear of the interface's corners) on the side the
/// point lies, with the way to turn. Window pixels, y down.
struct ScreenMarker {
    /// How far in from each side of the screen the marker stays.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    float x = 0;
    float y = 0;
    /// The point is in front of the eye and inside the inset screen.
    bool inView = false;
    /// The way to the point from the screen's centre, radians from +x towards +y (down).
    float angle = 0;

    /// `verticalFov` in degrees; `width` and `height` in pixels.
    static ScreenMarker Place(engine::Vector3 eye, engine::Quaternion eyeRotation,
                              float verticalFov, float width, float height, Insets insets,
                              engine::Vector3 point);
    /// One of eight arrow glyphs pointing along `angle` (UTF-8).
    static const char* Arrow(float angle);
};
