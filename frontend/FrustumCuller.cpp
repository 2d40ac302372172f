#include "frontend/FrustumCuller.h"

#include <algorithm>
#include <cmath>

FrustumCuller::FrustumCuller(const Matrix4& m) {
    // Each plane is the last row plus or minus another row of the matrix.
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        engine::Vector3 normal{m.At(3, 0) + sign * m.At(row, 0), m.At(3, 1) + sign * m.At(row, 1),
                               m.At(3, 2) + sign * m.At(row, 2)};
        float offset = m.At(3, 3) + sign * m.At(row, 3);
        const float length = normal.Magnitude();
        if (length > 0) {
            normal = normal / length;
            offset /= length;
        }
        planes[static_cast<size_t>(i)] = {normal, offset};
    }
}

bool FrustumCuller::Visible(const Sphere& sphere) const {
    return std::all_of(planes.begin(), planes.end(), [&](const Plane& p) {
        return p.normal.Dot(sphere.centre) + p.offset >= -sphere.radius;
    });
}

bool FrustumCuller::VisibleAlong(const Sphere& sphere, engine::Vector3 direction,
                                 float length) const {
    return std::all_of(planes.begin(), planes.end(), [&](const Plane& p) {
        // The path's farthest point inside the plane: its start or its end.
        const float start = p.normal.Dot(sphere.centre) + p.offset;
        return start + std::max(p.normal.Dot(direction) * length, 0.0f) >= -sphere.radius;
    });
}

FrustumCuller::Sphere FrustumCuller::WorldSphere(const Matrix4& model, const Sphere& local) {
    float scale = 0;
    for (int c = 0; c < 3; ++c) {
        const engine::Vector3 axis{model.At(0, c), model.At(1, c), model.At(2, c)};
        scale = std::max(scale, axis.Magnitude());
    }
    return {model.TransformPoint(local.centre), local.radius * scale};
}
