#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Heightfield;

/// An axis-aligned box in world space.
struct Aabb {
    Vector3 min;
    Vector3 max;

    Aabb Union(const Aabb& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
    }
    Aabb Expanded(float by) const { return {min - Vector3(by, by, by), max + Vector3(by, by, by)}; }
    Aabb Moved(Vector3 by) const { return {min + by, max + by}; }
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    Vector3 Extent() const { return max - min; }
};

/// A collider's shape placed in the world: a core (a point, a segment or a
/// box) grown by a radius. Spheres are a point core, capsules a segment core,
/// boxes a box core with no radius. A terrain is a heightfield placed at
/// `center` (its local origin), not turned.
struct Shape {
    enum class Kind : uint8_t { Sphere, Capsule, Box, Terrain };

    Kind kind = Kind::Sphere;
    Vector3 center;
    Quaternion rotation;           // boxes
    Vector3 halfExtents;           // boxes
    Vector3 axis = Vector3::Up();  // capsules: unit axis of the segment
    float halfSegment = 0;         // capsules: half the length of the core segment
    float radius = 0;
    const Heightfield* terrain = nullptr;  // terrains; owned by the collider
    Aabb terrainBounds{};                  // terrains: the field's local bounds

    static Shape Sphere(Vector3 center, float radius) {
        Shape s;
        s.kind = Kind::Sphere;
        s.center = center;
        s.radius = radius;
        return s;
    }
    static Shape Capsule(Vector3 a, Vector3 b, float radius) {
        Shape s;
        s.kind = Kind::Capsule;
        s.center = (a + b) * 0.5f;
        Vector3 ab = b - a;
        float length = ab.Magnitude();
        s.axis = length > 1e-7f ? ab / length : Vector3::Up();
        s.halfSegment = length * 0.5f;
        s.radius = radius;
        return s;
    }
    static Shape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
        Shape s;
        s.kind = Kind::Box;
        s.center = center;
        s.rotation = rotation;
        s.halfExtents = halfExtents;
        return s;
    }

    static Shape Terrain(Vector3 origin, const Heightfield& field, Aabb localBounds) {
        Shape s;
        s.kind = Kind::Terrain;
        s.center = origin;
        s.terrain = &field;
        s.terrainBounds = localBounds;
        return s;
    }

    Vector3 SegmentA() const { return center - axis * halfSegment; }
    Vector3 SegmentB() const { return center + axis * halfSegment; }

    Aabb Bounds() const {
        Vector3 e;
        switch (kind) {
            case Kind::Terrain:
                return terrainBounds.Moved(center);
            case Kind::Sphere:
                e = {radius, radius, radius};
                break;
            case Kind::Capsule: {
                Vector3 s = axis * halfSegment;
                e = {std::abs(s.x) + radius, std::abs(s.y) + radius, std::abs(s.z) + radius};
                break;
            }
            case Kind::Box: {
                Vector3 ax = rotation * Vector3(halfExtents.x, 0, 0);
                Vector3 ay = rotation * Vector3(0, halfExtents.y, 0);
                Vector3 az = rotation * Vector3(0, 0, halfExtents.z);
                e = {std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
                     std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                     std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
                break;
            }
        }
        return {center - e, center + e};
    }

    /// Radius of a sphere about `center` that holds the whole shape.
    float BoundingRadius() const {
        switch (kind) {
            case Kind::Sphere:
                return radius;
            case Kind::Capsule:
                return halfSegment + radius;
            case Kind::Box:
                return halfExtents.Magnitude();
            case Kind::Terrain:
                return (terrainBounds.Moved(center).Extent() * 0.5f).Magnitude();
        }
        return radius;
    }
};

}  // namespace engine
