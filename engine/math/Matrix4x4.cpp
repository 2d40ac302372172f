#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 m;
    m.At(0, 0) = (1 - 2 * (y * y + z * z)) * s.x;
    m.At(1, 0) = (2 * (x * y + z * w)) * s.x;
    m.At(2, 0) = (2 * (x * z - y * w)) * s.x;
    m.At(0, 1) = (2 * (x * y - z * w)) * s.y;
    m.At(1, 1) = (1 - 2 * (x * x + z * z)) * s.y;
    m.At(2, 1) = (2 * (y * z + x * w)) * s.y;
    m.At(0, 2) = (2 * (x * z + y * w)) * s.z;
    m.At(1, 2) = (2 * (y * z - x * w)) * s.z;
    m.At(2, 2) = (1 - 2 * (x * x + y * y)) * s.z;
    m.At(0, 3) = t.x;
    m.At(1, 3) = t.y;
    m.At(2, 3) = t.z;
    return m;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, column);
            r.At(row, column) = sum;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return MultiplyVector(p) + Translation();
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::AffineInverse() const {
    // The 3x3 part by its adjugate, then the translation taken back through it.
    const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (std::abs(det) < 1e-12f)
        return Identity();
    const float k = 1 / det;
    Matrix4x4 r;
    r.At(0, 0) = (e * i - f * h) * k;
    r.At(0, 1) = (c * h - b * i) * k;
    r.At(0, 2) = (b * f - c * e) * k;
    r.At(1, 0) = (f * g - d * i) * k;
    r.At(1, 1) = (a * i - c * g) * k;
    r.At(1, 2) = (c * d - a * f) * k;
    r.At(2, 0) = (d * h - e * g) * k;
    r.At(2, 1) = (b * g - a * h) * k;
    r.At(2, 2) = (a * e - b * d) * k;
    const Vector3 t = r.MultiplyVector(Translation());
    r.At(0, 3) = -t.x;
    r.At(1, 3) = -t.y;
    r.At(2, 3) = -t.z;
    return r;
}

}  // namespace engine
