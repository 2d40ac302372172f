/*
 * Builds, combines and applies rotations stored as four floats. AngleAxis is the base of Euler,
 * which multiplies three of its results; EulerAngles takes such a product apart again, and
 * LookRotation goes through three perpendicular axes. Rotating a vector and Inverse rely on unit
 * length. Products do not renormalize, so long chains drift by rounding until Normalized is
 * called.
 */
#pragma once

#include <cmath>
#include <numbers>

#include "engine/math/Vector3.h"

namespace engine {

/// A unit quaternion for rotations. Euler angles are in degrees, applied
/// z, then x, then y (roll, pitch, yaw), as level designers expect.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    constexpr bool operator==(const Quaternion&) const = default;

    // The right operand acts first: (a * b) * v equals a * (b * v), up to rounding.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }

    // Same result as q * v * inverse(q) with fewer multiplications. For 90 degrees about y, u =
    // (0, 0.707, 0) and w = 0.707: t is (1.414, 0, 0), and (0, 0, 1) turns into (1, 0, 0).
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }

    // This is the conjugate, which equals the inverse only at unit length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
    }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 a = axis.Normalized();
        // Half the angle in radians, hence 360 and not 180: 90 degrees gives pi / 4.
        float half = degrees * std::numbers::pi_v<float> / 360.0f;
        float s = std::sin(half);
        return {a.x * s, a.y * s, a.z * s, std::cos(half)};
    }

    static Quaternion Euler(float pitch, float yaw, float roll) {
        return AngleAxis(yaw, Vector3::Up()) * AngleAxis(pitch, Vector3::Right()) *
               AngleAxis(roll, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const {
        constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
        // Rounding can push this sine past 1, where asin returns NaN, so pitch is then pinned to
        // 90 or -90.
        float sinPitch = 2.0f * (w * x - y * z);
        float pitch = std::abs(sinPitch) >= 1.0f ? std::copysign(90.0f, sinPitch)
                                                 : std::asin(sinPitch) * kDeg;
        float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kDeg;
        float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kDeg;
        auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
        return {wrap(pitch), wrap(yaw), wrap(roll)};
    }

    /// Rotation that looks along `forward` with `up` as near to up as it can.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
        Vector3 f = forward.Normalized();
        if (f.SqrMagnitude() < 1e-12f)
            return Identity();
        Vector3 r = up.Cross(f).Normalized();
        // `forward` parallel to `up` has no cross product to use. With the default up and forward
        // (0, 1, 0), r becomes (1, 0, 0) and u (0, 0, -1).
        if (r.SqrMagnitude() < 1e-12f)
            r = Vector3::Right();
        Vector3 u = f.Cross(r);
        // r, u and f are the columns of a rotation matrix. Each branch solves first for a
        // component known to be large, with s four times that component, so the divisions stay
        // away from zero. For the identity the trace is 3, s is 4 and w is 1.
        float trace = r.x + u.y + f.z;
        Quaternion q;
        if (trace > 0) {
            float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
        } else if (r.x > u.y && r.x > f.z) {
            float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
            q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
        } else if (u.y > f.z) {
            float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
            q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
        } else {
            float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
            q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
        }
        return q.Normalized();
    }

    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
        if (dot < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            dot = -dot;
        }
        // For nearly equal rotations sin(theta) nears 0 and is a poor divisor, so a straight blend
        // is normalized instead.
        if (dot > 0.9995f) {
            return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t}
                .Normalized();
        }
        float theta = std::acos(dot);
        float sa = std::sin((1 - t) * theta) / std::sin(theta);
        float sb = std::sin(t * theta) / std::sin(theta);
        return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
    }
};

}  // namespace engine
