#pragma once

#include <array>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

/// A 4x4 matrix in OpenGL's column-major order, for the window's transforms: the engine's
/// affine matrix plus what only a window needs (views, projections, the perspective divide).
class Matrix4 {
  public:
    /// The identity.
    Matrix4() = default;
    explicit Matrix4(const engine::Matrix4x4& affine) : matrix(affine) {}

    static Matrix4 Translation(engine::Vector3 offset);
    static Matrix4 Scale(engine::Vector3 factors);
    static Matrix4 Rotation(engine::Quaternion rotation);
    /// Translation * Rotation * Scale: a pose in the engine's world.
    static Matrix4 Pose(engine::Vector3 position, engine::Quaternion rotation,
                        engine::Vector3 scale);
    /// The view of a camera at `position` turned by `rotation`. The engine looks down +z
    /// (left-handed); OpenGL looks down -z, so the view flips z.
    static Matrix4 View(engine::Vector3 position, engine::Quaternion rotation);
    /// A perspective projection; `verticalFov` in degrees.
    static Matrix4 Perspective(float verticalFov, float aspect, float nearPlane, float farPlane);

    Matrix4 operator*(const Matrix4& other) const;
    /// The point `p` (w = 1) after this transform and the perspective divide.
    engine::Vector3 TransformPoint(engine::Vector3 p) const;

    float At(int row, int column) const { return matrix.At(row, column); }
    float& At(int row, int column) { return matrix.At(row, column); }
    const float* Data() const { return matrix.Data(); }

  private:
    engine::Matrix4x4 matrix;
};
