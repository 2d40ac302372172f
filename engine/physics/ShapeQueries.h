#pragma once

#include "engine/physics/Shape.h"

namespace engine {

/// Where a ray first enters a shape.
struct RayShapeHit {
    float distance = 0;
    Vector3 normal;
};

/// How two shapes touch: `normal` points from b towards a, `separation` is
/// negative by the depth when they overlap, and `point` lies between the two
/// surfaces. Box against box is exact for overlap; when apart, `separation` is
/// the widest gap along a separating axis (a lower bound of the distance).
struct ShapeContact {
    Vector3 point;
    Vector3 normal = Vector3::Up();
    float separation = 0;
};

/// The first entry of a ray (unit `direction`) into `shape` grown by `grow`
/// within `maxDistance`. A ray that starts inside the shape hits nothing.
bool RayShape(const Shape& shape, Vector3 origin, Vector3 direction, float maxDistance,
              RayShapeHit& hit, float grow = 0);

ShapeContact ContactBetween(const Shape& a, const Shape& b);

/// Distance from the segment pq to the core of `shape` (0 when they cross).
/// A sphere of radius r swept along pq touches `shape` when this is at most
/// r + shape.radius.
float SegmentCoreDistance(Vector3 p, Vector3 q, const Shape& shape);

/// The point of segment ab nearest to p.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p);

}  // namespace engine
