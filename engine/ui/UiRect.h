#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// Where a widget sits on the screen: a centre in a 1280×720 reference frame
/// (x right, y down) and a size, both scaled with the window.
struct UiRect {
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    Vector3 center{640, 360, 0};
    Vector3 size{160, 40, 0};

    static void Register();
};

}  // namespace engine
