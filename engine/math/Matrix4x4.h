#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A 4x4 affine transform in column-major order (as glTF and OpenGL store them): the node
/// and joint matrices of a posed model.
struct Matrix4x4 {
    std::array<float, 16> values{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    /// Translation * Rotation * Scale.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 FromColumns(const std::array<float, 16>& columnMajor) { return {columnMajor}; }

    float At(int row, int column) const { return values[column * 4 + row]; }
    float& At(int row, int column) { return values[column * 4 + row]; }
    const float* Data() const { return values.data(); }

    Matrix4x4 operator*(const Matrix4x4& other) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 Translation() const { return {values[12], values[13], values[14]}; }
    /// The inverse of an affine transform (its last row 0 0 0 1); the identity for a
    /// singular one.
    Matrix4x4 AffineInverse() const;
};

}  // namespace engine
