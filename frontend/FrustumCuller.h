#pragma once

#include <array>

#include "engine/math/Vector3.h"
#include "frontend/Matrix4.h"

/// The six planes of a view-projection's clip volume, for dropping what it cannot see.
class FrustumCuller {
  public:
    struct Sphere {
        engine::Vector3 centre;
        float radius = 0;
    };

    explicit FrustumCuller(const Matrix4& viewProj);

    /// False only when the sphere lies wholly outside one plane.
    bool Visible(const Sphere& sphere) const;
    /// The same for the sphere swept `length` along the unit `direction`: false only when
    /// all of its path lies outside one plane. Along the sun's rays, whether what the sphere
    /// holds can cast a shadow into the volume.
    bool VisibleAlong(const Sphere& sphere, engine::Vector3 direction, float length) const;
    /// A mesh's local bounding sphere after `model` (the largest axis scale widens it).
    static Sphere WorldSphere(const Matrix4& model, const Sphere& local);

  private:
    struct Plane {
        engine::Vector3 normal;
        float offset = 0;
    };
    std::array<Plane, 6> planes;
};
