#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "frontend/Matrix4.h"

/// Where the sun's shadow map looks: an orthographic box along the sun that holds the
/// camera's view out to `shadowDistance`. The box is as big as the bounding sphere of that
/// slice of the view (the same size whichever way the camera turns) and moves in whole
/// texels, so the shadows' edges do not crawl while the camera moves.
class ShadowFit {
  public:
    struct View {
        engine::Vector3 eye;
        engine::Quaternion rotation;
        float verticalFov = 60;  // degrees
        float aspect = 1;
        float nearPlane = 0.1f;
    };

    /// `casterReach`: how far towards the sun, beyond the view, things still cast into it.
    static Matrix4 LightViewProj(const View& view, engine::Vector3 toSun, float shadowDistance,
                                 int mapSize, float casterReach);
};
