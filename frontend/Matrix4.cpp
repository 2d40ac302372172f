#include "frontend/Matrix4.h"

#include <cmath>
#include <numbers>

Matrix4 Matrix4::Translation(engine::Vector3 offset) {
    Matrix4 m;
    m.At(0, 3) = offset.x;
    m.At(1, 3) = offset.y;
    m.At(2, 3) = offset.z;
    return m;
}

Matrix4 Matrix4::Scale(engine::Vector3 factors) {
    Matrix4 m;
    m.At(0, 0) = factors.x;
    m.At(1, 1) = factors.y;
    m.At(2, 2) = factors.z;
    return m;
}

Matrix4 Matrix4::Rotation(engine::Quaternion rotation) {
    // The columns are the images of the axes.
    const engine::Vector3 axes[3] = {rotation * engine::Vector3::Right(),
                                     rotation * engine::Vector3::Up(),
                                     rotation * engine::Vector3::Forward()};
    Matrix4 m;
    for (int c = 0; c < 3; ++c) {
        m.At(0, c) = axes[c].x;
        m.At(1, c) = axes[c].y;
        m.At(2, c) = axes[c].z;
    }
    return m;
}

Matrix4 Matrix4::Pose(engine::Vector3 position, engine::Quaternion rotation,
                      engine::Vector3 scale) {
    // Scaling comes first, along the object's own axes; after the rotation it would shear the
    // object, and after the translation it would move it.
    return Translation(position) * Rotation(rotation) * Scale(scale);
}

Matrix4 Matrix4::View(engine::Vector3 position, engine::Quaternion rotation) {
    // Undoes the camera's pose in reverse order, then flips z. For an unturned camera at z = -10,
    // the world's origin goes to z = 10, then -10, which is in front for OpenGL.
    return Scale({1, 1, -1}) * Rotation(rotation.Inverse()) * Translation(-position);
}

Matrix4 Matrix4::Perspective(float verticalFov, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 both halves the angle and turns it into radians: 90 degrees gives tan(45°) =
    // 1, so f = 1.
    const float f = 1.0f / std::tan(verticalFov * std::numbers::pi_v<float> / 360.0f);
    Matrix4 m;
    m.At(0, 0) = f / aspect;
    m.At(1, 1) = f;
    // Maps the near plane to -1 and the far plane to 1 after the divide by w = -z. With planes 1
    // and 3 the terms are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3. The planes must
    // differ.
    m.At(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    m.At(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    m.At(3, 2) = -1;
    m.At(3, 3) = 0;
    return m;
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
    return Matrix4(matrix * other.matrix);
}

engine::Vector3 Matrix4::TransformPoint(engine::Vector3 p) const {
    float out[4];
    for (int r = 0; r < 4; ++r)
        out[r] = At(r, 0) * p.x + At(r, 1) * p.y + At(r, 2) * p.z + At(r, 3);
    // A point level with the camera has w = 0 under a perspective; it is left undivided rather
    // than made infinite.
    const float w = out[3] != 0 ? out[3] : 1;
    return {out[0] / w, out[1] / w, out[2] / w};
}
