#include "frontend/ShadowFit.h"

#include <cmath>
#include <numbers>

namespace {

using engine::Vector3;

// Two axes across the sun's rays; they depend on the sun alone, so texel snapping holds.
void AcrossSun(Vector3 along, Vector3& right, Vector3& up) {
    const Vector3 helper = std::abs(along.y) > 0.99f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    right = helper.Cross(along).Normalized();
    up = along.Cross(right);
}

}  // namespace

Matrix4 ShadowFit::LightViewProj(const View& view, Vector3 toSun, float shadowDistance,
                                 int mapSize, float casterReach) {
    // The centre of the slice's bounding sphere lies on the view axis: corners at the near
    // and far planes sit at squared distances n^2(1+k) and f^2(1+k) from the eye's axis
    // (k = tan^2 across the diagonal), and the centre at c balances them.
    const float tanHalf = std::tan(view.verticalFov * std::numbers::pi_v<float> / 360.0f);
    const float k = tanHalf * tanHalf * (1 + view.aspect * view.aspect);
    const float n = view.nearPlane;
    const float f = shadowDistance;
    float c = (f + n) * (1 + k) / 2;
    if (c > f)
        c = f;  // a wide view: the far plane's disc bounds it
    const float farCorner = (f - c) * (f - c) + f * f * k;
    const float nearCorner = (c - n) * (c - n) + n * n * k;
    // Rounded up so that float noise does not change the box's size from frame to frame.
    const float radius = std::ceil(std::sqrt(std::max(farCorner, nearCorner)));
    const Vector3 centre = view.eye + (view.rotation * Vector3::Forward()) * c;

    const Vector3 along = -toSun.Normalized();
    Vector3 right, up;
    AcrossSun(along, right, up);
    const float texel = 2 * radius / static_cast<float>(mapSize);
    const float x = std::floor(centre.Dot(right) / texel) * texel;
    const float y = std::floor(centre.Dot(up) / texel) * texel;
    const float depthNear = centre.Dot(along) - radius - casterReach;
    const float depthFar = centre.Dot(along) + radius;

    Matrix4 m;
    const Vector3 rows[3] = {right / radius, up / radius, along * (2 / (depthFar - depthNear))};
    const float offsets[3] = {-x / radius, -y / radius,
                              -(depthFar + depthNear) / (depthFar - depthNear)};
    for (int r = 0; r < 3; ++r) {
        m.At(r, 0) = rows[r].x;
        m.At(r, 1) = rows[r].y;
        m.At(r, 2) = rows[r].z;
        m.At(r, 3) = offsets[r];
    }
    return m;
}
