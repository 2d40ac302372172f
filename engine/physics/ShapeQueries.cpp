#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/physics/Heightfield.h"

namespace engine {
namespace {

// Compared with plain lengths in some places and squared ones in others: as a squared length it
// makes a segment shorter than about 0.0003 count as a point.
constexpr float kEpsilon = 1e-7f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Axis(Vector3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
void SetAxis(Vector3& v, int i, float value) {
    (i == 0 ? v.x : i == 1 ? v.y : v.z) = value;
}
Vector3 Unit(int i) {
    return i == 0 ? Vector3::Right() : i == 1 ? Vector3::Up() : Vector3::Forward();
}

// Ericson's closest points between segments p1q1 and p2q2.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1,
                           Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.Dot(d1), e = d2.Dot(d2), f = d2.Dot(r);
    float s = 0, t = 0;
    if (a <= kEpsilon && e <= kEpsilon) {
        // both points
    } else if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = d1.Dot(r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = d1.Dot(d2);
            float denom = a * e - b * b;
            // `denom` shrinks with the squared sine of the angle between the segments, so the
            // limit is scaled by both lengths. Near-parallel segments have no single nearest pair,
            // and s = 0 is as good a start as another.
            s = denom > kEpsilon * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for this s, not yet clamped. If it falls off an end, t is pinned to that
            // end and s is worked out again, as the old s belonged to a point outside the second
            // segment.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// For points only: a direction must be rotated without taking off the centre, as the ray tests do.
Vector3 ToBox(const Shape& box, Vector3 world) {
    return box.rotation.Inverse() * (world - box.center);
}
Vector3 FromBox(const Shape& box, Vector3 local) {
    return box.center + box.rotation * local;
}

// A point inside comes back unchanged, so its distance to the result is 0 inside the box and the
// distance to the surface outside. Half extents must not be negative, or the bounds of std::clamp
// would cross.
Vector3 ClampToBox(Vector3 local, Vector3 h) {
    return {std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
            std::clamp(local.z, -h.z, h.z)};
}

std::array<Vector3, 8> BoxCorners(Vector3 h) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Bit i of the index picks the side on axis i: corner 5 (binary 101) is +x, -y, +z.
        // kBoxEdges depends on this numbering.
        corners[i] = {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    }
    return corners;
}

// The 12 edges of a box as corner index pairs (corners differ in one bit).
constexpr std::array<std::array<int, 2>, 12> kBoxEdges = {{{0, 1},
                                                           {2, 3},
                                                           {4, 5},
                                                           {6, 7},
                                                           {0, 2},
                                                           {1, 3},
                                                           {4, 6},
                                                           {5, 7},
                                                           {0, 4},
                                                           {1, 5},
                                                           {2, 6},
                                                           {3, 7}}};

// Slab test in box space. `enter` < 0 never comes back: a ray starting inside misses.
bool RayLocalBox(Vector3 o, Vector3 d, Vector3 h, float maxDistance, float& enter, int& axis,
                 float& sign) {
    // Each axis gives the stretch of the ray between two opposite faces, and the box is where the
    // stretches overlap. With h = 1 on every axis, a ray from (-3, 0, 0) along +x has t1 = 2 and
    // t2 = 4, so it enters at 2 with axis 0 and sign -1.
    float tEnter = -kInfinity, tExit = kInfinity;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        float oi = Axis(o, i), di = Axis(d, i), hi = Axis(h, i);
        // Parallel to this pair of faces: dividing by `di` would blow up, and the ray either stays
        // between them all along or never gets there.
        if (std::abs(di) < kEpsilon) {
            if (oi < -hi || oi > hi)
                return false;
            continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        float near = std::min(t1, t2), far = std::max(t1, t2);
        // The face crossed last on the way in is the one struck, so the latest entry gives the
        // normal, which faces against the ray.
        if (near > tEnter) {
            tEnter = near;
            axis = i;
            sign = di > 0 ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, far);
        if (tEnter > tExit)
            return false;
    }
    // `axis` stays -1 when no component of the direction is large enough to use. `enter` is
    // written only on success, while `axis` and `sign` may hold leftovers after a miss.
    if (axis < 0 || tEnter < 0 || tEnter > maxDistance)
        return false;
    enter = tEnter;
    return true;
}

bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float maxDistance, RayShapeHit& hit) {
    Vector3 m = o - c;
    // Solves t*t + 2*b*t + cc = 0, which needs a unit `d`. For radius 1 and a start 3 in front of
    // the centre, cc = 8, b = -3 and disc = 1, so the ray enters at t = 3 - 1 = 2.
    float cc = m.Dot(m) - r * r;
    if (cc < 0)
        return false;  // starts inside
    float b = m.Dot(d);
    if (b > 0)
        return false;  // outside and heading away
    float disc = b * b - cc;
    if (disc < 0)
        return false;
    float t = -b - std::sqrt(disc);
    // A start on the surface can come out slightly negative through rounding; it counts as a hit
    // at 0.
    if (t < 0)
        t = 0;
    if (t > maxDistance)
        return false;
    hit.distance = t;
    hit.normal = (m + d * t).Normalized();
    return true;
}

bool RayCapsule(Vector3 a, Vector3 b, float r, Vector3 o, Vector3 d, float maxDistance,
                RayShapeHit& hit) {
    Vector3 ab = b - a;
    float length = ab.Magnitude();
    if (length < kEpsilon)
        return RaySphere(a, r, o, d, maxDistance, hit);
    if ((o - ClosestOnSegment(a, b, o)).SqrMagnitude() < r * r)
        return false;  // starts inside
    Vector3 u = ab / length;
    bool found = false;
    RayShapeHit part;
    float best = maxDistance;
    // The side: an infinite cylinder kept between the ends.
    Vector3 m = o - a;
    // Taking out the parts along the axis leaves a circle problem in the plane across the capsule.
    // When `qa` is almost 0 the ray runs along the axis and can enter only through an end.
    Vector3 dPerp = d - u * d.Dot(u);
    Vector3 mPerp = m - u * m.Dot(u);
    float qa = dPerp.Dot(dPerp);
    if (qa > kEpsilon) {
        float qb = mPerp.Dot(dPerp);
        float qc = mPerp.Dot(mPerp) - r * r;
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            float t = (-qb - std::sqrt(disc)) / qa;
            float s = (m + d * t).Dot(u);
            // A negative t means the start is already within the endless cylinder but beyond an
            // end, so the way in is through an end sphere.
            if (t >= 0 && t <= best && s >= 0 && s <= length) {
                best = t;
                hit.distance = t;
                hit.normal = (mPerp + dPerp * t).Normalized();
                found = true;
            }
        }
    }
    // Whole spheres do no harm here: their inner halves lie within the capsule, so a ray reaching
    // one has entered the capsule earlier. Passing `best` as the limit lets a sphere replace the
    // side hit only when it is no farther.
    for (Vector3 end : {a, b}) {
        if (RaySphere(end, r, o, d, best, part)) {
            best = part.distance;
            hit = part;
            found = true;
        }
    }
    return found;
}

bool RayBox(const Shape& box, Vector3 o, Vector3 d, float maxDistance, RayShapeHit& hit) {
    // Rotation keeps lengths, so the distance found in box space holds in the world too.
    Vector3 lo = ToBox(box, o), ld = box.rotation.Inverse() * d;
    float enter, sign;
    int axis;
    if (!RayLocalBox(lo, ld, box.halfExtents, maxDistance, enter, axis, sign))
        return false;
    hit.distance = enter;
    hit.normal = box.rotation * (Unit(axis) * sign);
    return true;
}

// A box grown by `r` has flat faces, rounded edges and corners: three boxes
// grown along one axis each, and a capsule along each edge.
bool RayRoundedBox(const Shape& box, float r, Vector3 o, Vector3 d, float maxDistance,
                   RayShapeHit& hit) {
    Vector3 lo = ToBox(box, o), ld = box.rotation.Inverse() * d;
    Vector3 h = box.halfExtents;
    // Tested once against the whole rounded box, because the parts below overlap and a start
    // inside one of them could still enter another.
    if ((lo - ClampToBox(lo, h)).SqrMagnitude() < r * r)
        return false;  // starts inside
    float best = maxDistance;
    bool found = false;
    for (int i = 0; i < 3; ++i) {
        Vector3 grown = h;
        // Only one axis grows per box: half extents (1, 2, 3) with r = 0.5 give (1.5, 2, 3), (1,
        // 2.5, 3) and (1, 2, 3.5). Growing them together would square off the corners.
        SetAxis(grown, i, Axis(h, i) + r);
        float enter, sign;
        int axis;
        if (RayLocalBox(lo, ld, grown, best, enter, axis, sign)) {
            best = enter;
            hit.distance = enter;
            hit.normal = box.rotation * (Unit(axis) * sign);
            found = true;
        }
    }
    std::array<Vector3, 8> corners = BoxCorners(h);
    RayShapeHit part;
    for (const auto& edge : kBoxEdges) {
        if (RayCapsule(corners[edge[0]], corners[edge[1]], r, lo, ld, best, part)) {
            best = part.distance;
            hit.distance = part.distance;
            hit.normal = box.rotation * part.normal;
            found = true;
        }
    }
    return found;
}

// --- core against core ---------------------------------------------------------

struct CorePair {
    // Nearest points in world space. `distance` is between the cores, with no radius taken off.
    Vector3 onA, onB;
    float distance = 0;
};

// The shortest push of the points (a point or a segment's ends) out of a box,
// along one of its face normals.
void PushOutOfBox(const Shape& box, const Vector3* points, int count, Vector3& normal,
                  float& depth) {
    depth = kInfinity;
    for (int i = 0; i < 3; ++i) {
        float lo = kInfinity, hi = -kInfinity;
        for (int k = 0; k < count; ++k) {
            float v = Axis(ToBox(box, points[k]), i);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        float h = Axis(box.halfExtents, i);
        // `up` carries the lowest point past the +h face, `down` the highest past the -h face.
        // With h = 1 and points from -0.2 to 0.5, up is 1.2 and down is 1.5, so the push goes up.
        float up = h - lo, down = hi + h;
        if (up < depth) {
            depth = up;
            normal = box.rotation * Unit(i);
        }
        if (down < depth) {
            depth = down;
            normal = box.rotation * -Unit(i);
        }
    }
}

// Clips segment pq (box space) to the box; true when a part lies inside.
bool ClipToBox(Vector3 p, Vector3 q, Vector3 h, float& t0, float& t1) {
    t0 = 0;
    t1 = 1;
    Vector3 d = q - p;
    for (int i = 0; i < 3; ++i) {
        float pi = Axis(p, i), di = Axis(d, i), hi = Axis(h, i);
        if (std::abs(di) < kEpsilon) {
            if (pi < -hi || pi > hi)
                return false;
            continue;
        }
        // Narrows t0..t1 to the part of pq between these faces. From -3 to 1 with h = 1, a = 0.5
        // and b = 1, so the second half stays. A mere touch, t0 == t1, still counts as inside.
        float a = (-hi - pi) / di, b = (hi - pi) / di;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Closest points between segment pq and a box; distance 0 when they cross.
CorePair SegmentBox(Vector3 p, Vector3 q, const Shape& box) {
    Vector3 lp = ToBox(box, p), lq = ToBox(box, q);
    Vector3 h = box.halfExtents;
    CorePair best;
    float t0, t1;
    if (ClipToBox(lp, lq, h, t0, t1)) {
        // The middle of the part inside serves as both points, which centres the contact on the
        // overlap. The distance keeps its default of 0.
        Vector3 inside = Vector3::Lerp(lp, lq, (t0 + t1) * 0.5f);
        best.onA = best.onB = FromBox(box, inside);
        return best;
    }
    // Wholly beyond one face and within its outline (a barrel lying on the
    // ground): the nearer end is nearest.
    for (int i = 0; i < 3; ++i) {
        float hi = Axis(h, i);
        float a = Axis(lp, i), b = Axis(lq, i);
        if (!((a > hi && b > hi) || (a < -hi && b < -hi)))
            continue;
        int j = (i + 1) % 3, k = (i + 2) % 3;
        auto within = [&](Vector3 v) {
            return std::abs(Axis(v, j)) <= Axis(h, j) && std::abs(Axis(v, k)) <= Axis(h, k);
        };
        // No later axis can fit either: its outline test would include this axis, where both ends
        // are outside.
        if (!within(lp) || !within(lq))
            break;
        // Both ends are on the same side here, so the smaller absolute value is the nearer one.
        Vector3 nearer = std::abs(a) < std::abs(b) ? lp : lq;
        Vector3 onFace = nearer;
        SetAxis(onFace, i, a > 0 ? hi : -hi);
        best.onA = FromBox(box, nearer);
        best.onB = FromBox(box, onFace);
        best.distance = std::abs(std::abs(Axis(nearer, i)) - hi);
        return best;
    }
    // Apart: the nearest pair has an end of the segment or a box edge in it.
    float bestSq = kInfinity;
    Vector3 onSeg, onBox;
    auto consider = [&](Vector3 s, Vector3 b) {
        float sq = (s - b).SqrMagnitude();
        if (sq < bestSq) {
            bestSq = sq;
            onSeg = s;
            onBox = b;
        }
    };
    // Clamping the ends covers end against face, edge or corner; the twelve edges below cover a
    // segment passing beside the box with neither end nearest.
    consider(lp, ClampToBox(lp, h));
    consider(lq, ClampToBox(lq, h));
    std::array<Vector3, 8> corners = BoxCorners(h);
    for (const auto& edge : kBoxEdges) {
        Vector3 s, b;
        ClosestSegmentSegment(lp, lq, corners[edge[0]], corners[edge[1]], s, b);
        consider(s, b);
    }
    best.onA = FromBox(box, onSeg);
    best.onB = FromBox(box, onBox);
    best.distance = std::sqrt(bestSq);
    return best;
}

Vector3 AnyPerpendicular(Vector3 v) {
    // Crossing with Up fails when `v` is nearly vertical, so Right takes over from 0.9. For a unit
    // `v` the product is then never shorter than about 0.43.
    Vector3 p = v.Cross(std::abs(v.y) < 0.9f ? Vector3::Up() : Vector3::Right());
    return p.Normalized();
}

// a is a sphere or capsule, b any shape but a box against a box.
ShapeContact RoundContact(const Shape& a, const Shape& b) {
    Vector3 pa = a.kind == Shape::Kind::Sphere ? a.center : a.SegmentA();
    Vector3 qa = a.kind == Shape::Kind::Sphere ? a.center : a.SegmentB();
    CorePair pair;
    switch (b.kind) {
        case Shape::Kind::Sphere:
            pair.onB = b.center;
            pair.onA = ClosestOnSegment(pa, qa, b.center);
            break;
        case Shape::Kind::Capsule:
            ClosestSegmentSegment(pa, qa, b.SegmentA(), b.SegmentB(), pair.onA, pair.onB);
            break;
        case Shape::Kind::Box:
            pair = SegmentBox(pa, qa, b);
            break;
        case Shape::Kind::Terrain:  // never here: ContactBetween takes terrains first
            break;
    }
    pair.distance = (pair.onA - pair.onB).Magnitude();
    ShapeContact contact;
    float radii = a.radius + b.radius;
    if (pair.distance > 1e-6f) {
        contact.normal = (pair.onA - pair.onB) / pair.distance;
        contact.separation = pair.distance - radii;
        contact.point =
            ((pair.onA - contact.normal * a.radius) + (pair.onB + contact.normal * b.radius)) *
            0.5f;
        return contact;
    }
    // The cores meet: push along the shortest way out.
    if (b.kind == Shape::Kind::Box) {
        Vector3 ends[2] = {pa, qa};
        float depth;
        PushOutOfBox(b, ends, pa == qa ? 1 : 2, contact.normal, depth);
        contact.separation = -(depth + a.radius);
        contact.point = pair.onA;
        return contact;
    }
    Vector3 n;
    if (a.kind == Shape::Kind::Capsule && b.kind == Shape::Kind::Capsule) {
        n = a.axis.Cross(b.axis).Normalized();
    } else if (a.kind == Shape::Kind::Capsule || b.kind == Shape::Kind::Capsule) {
        Vector3 axis = a.kind == Shape::Kind::Capsule ? a.axis : b.axis;
        Vector3 off = a.center - b.center;
        n = (off - axis * off.Dot(axis)).Normalized();
        if (n.SqrMagnitude() < 0.5f)
            n = AnyPerpendicular(axis);
    }
    if (n.SqrMagnitude() < 0.5f)
        n = (a.center - b.center).Normalized();
    if (n.SqrMagnitude() < 0.5f)
        n = Vector3::Up();
    if (n.Dot(a.center - b.center) < 0)
        n = -n;
    contact.normal = n;
    contact.separation = -radii;
    contact.point = pair.onA;
    return contact;
}

ShapeContact BoxBoxContact(const Shape& a, const Shape& b) {
    Vector3 ua[3] = {a.rotation * Vector3::Right(), a.rotation * Vector3::Up(),
                     a.rotation * Vector3::Forward()};
    Vector3 ub[3] = {b.rotation * Vector3::Right(), b.rotation * Vector3::Up(),
                     b.rotation * Vector3::Forward()};
    Vector3 ha = a.halfExtents, hb = b.halfExtents;
    Vector3 offset = a.center - b.center;
    float bestOverlap = kInfinity;
    Vector3 bestAxis = Vector3::Up();
    auto test = [&](Vector3 axis, float bias) {
        float len = axis.Magnitude();
        // The cross product of two parallel edges is nearly zero and gives no axis; the face axes
        // cover that case.
        if (len < 1e-5f)
            return;
        axis = axis / len;
        // Half the width of the box as seen along `axis`. The two half widths less the distance
        // between centres give the overlap, negative when this axis separates the boxes.
        float ra = std::abs(ua[0].Dot(axis)) * ha.x + std::abs(ua[1].Dot(axis)) * ha.y +
                   std::abs(ua[2].Dot(axis)) * ha.z;
        float rb = std::abs(ub[0].Dot(axis)) * hb.x + std::abs(ub[1].Dot(axis)) * hb.y +
                   std::abs(ub[2].Dot(axis)) * hb.z;
        float along = offset.Dot(axis);
        float overlap = ra + rb - std::abs(along);
        // Edge axes only win clearly: face normals give steadier stacks.
        if (overlap * bias < bestOverlap) {
            bestOverlap = overlap * bias;
            // Turned to point from b towards a, as in RoundContact.
            bestAxis = along < 0 ? -axis : axis;
        }
    };
    for (int i = 0; i < 3; ++i) test(ua[i], 1.0f);
    for (int i = 0; i < 3; ++i) test(ub[i], 1.0f);
    for (int i = 0; i < 3; ++i) {
        // With a face overlap of 0.20, an edge overlap of 0.195 counts as about 0.205 and loses,
        // while 0.18 counts as 0.189 and wins.
        for (int j = 0; j < 3; ++j) test(ua[i].Cross(ub[j]), 1.05f);
    }
    ShapeContact contact;
    contact.normal = bestAxis;
    contact.separation = -bestOverlap;
    // The point: corners of one box inside the other, else the middle of the
    // two boxes' nearest features.
    float tolerance = std::max(0.0f, contact.separation) + 1e-4f;
    auto cornersInside = [&](const Shape& of, const Shape& in, Vector3& sum) {
        int count = 0;
        for (Vector3 c : BoxCorners(of.halfExtents)) {
            Vector3 world = FromBox(of, c);
            Vector3 local = ToBox(in, world);
            if (std::abs(local.x) <= in.halfExtents.x + tolerance &&
                std::abs(local.y) <= in.halfExtents.y + tolerance &&
                std::abs(local.z) <= in.halfExtents.z + tolerance) {
                sum += world;
                ++count;
            }
        }
        return count;
    };
    // A small box resting on a large one has its four lower corners inside, and their mean is the
    // middle of its base. The larger box's corners are tried only when the smaller test finds
    // none.
    Vector3 sum;
    int count = cornersInside(a, b, sum);
    if (count == 0)
        count = cornersInside(b, a, sum);
    if (count > 0) {
        contact.point = sum / static_cast<float>(count);
        return contact;
    }
    auto support = [](const Shape& box, Vector3 dir) {
        float best = -kInfinity;
        std::array<Vector3, 8> corners;
        int n = 0;
        for (Vector3 c : BoxCorners(box.halfExtents)) {
            Vector3 world = FromBox(box, c);
            float along = world.Dot(dir);
            // A clearly farther corner restarts the list, and corners within 1e-4 of the best join
            // it. The mean is then a corner, the middle of an edge or the middle of a face. The
            // corner that sets `best` also joins, so n is at least 1.
            if (along > best + 1e-4f) {
                best = along;
                n = 0;
            }
            if (along >= best - 1e-4f)
                corners[n++] = world;
        }
        Vector3 mid;
        for (int i = 0; i < n; ++i) mid += corners[i];
        return mid / static_cast<float>(n);
    };
    // The side of a facing b, and the side of b facing a.
    contact.point = (support(a, -bestAxis) + support(b, bestAxis)) * 0.5f;
    return contact;
}

}  // namespace

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len = ab.SqrMagnitude();
    if (len < kEpsilon)
        return a;
    // The clamp keeps the result on the segment: for a = (0, 0, 0), b = (4, 0, 0) and p = (5, 1,
    // 0) the fraction 20 / 16 becomes 1, which is b.
    return a + ab * std::clamp((p - a).Dot(ab) / len, 0.0f, 1.0f);
}

// How `other` touches the terrain `ground` (normal from the ground towards
// `other`): a capsule as spheres along its core, a box by its corners and centre.
ShapeContact TerrainContact(const Shape& other, const Shape& ground) {
    ShapeContact best;
    best.separation = kInfinity;
    if (other.kind == Shape::Kind::Terrain)
        return best;
    const Heightfield& field = *ground.terrain;
    // Over the floor the ground is the plane at 0: the lowest point of the shape gives the
    // contact (exact for spheres, capsules and boxes; anything off the floor is further).
    const Aabb local = other.Bounds().Moved(-ground.center);
    if (field.OverFloor(local)) {
        best.separation = local.min.y;
        best.normal = Vector3::Up();
        best.point = Vector3(other.center.x, 0.5f * local.min.y, other.center.z) +
                     Vector3(0, ground.center.y, 0);
        return best;
    }
    auto take = [&](Vector3 worldCenter, float radius) {
        Vector3 point, normal;
        float separation;
        field.SphereContact(worldCenter - ground.center, radius, point, normal, separation);
        if (separation < best.separation) {
            best.separation = separation;
            best.normal = normal;
            best.point = point + ground.center;
        }
    };
    switch (other.kind) {
        case Shape::Kind::Sphere:
            take(other.center, other.radius);
            break;
        case Shape::Kind::Capsule: {
            const int n = other.radius > 0 ? std::clamp(static_cast<int>(std::ceil(
                                                            2 * other.halfSegment / other.radius)) +
                                                            1,
                                                        2, 16)
                                           : 2;
            for (int i = 0; i < n; ++i) {
                take(other.center + other.axis * (-other.halfSegment +
                                                  2 * other.halfSegment * i / (n - 1)),
                     other.radius);
            }
            break;
        }
        case Shape::Kind::Box:
            take(other.center, 0);
            for (Vector3 corner : BoxCorners(other.halfExtents)) take(FromBox(other, corner), 0);
            break;
        case Shape::Kind::Terrain:
            break;
    }
    return best;
}

bool RayShape(const Shape& shape, Vector3 origin, Vector3 direction, float maxDistance,
              RayShapeHit& hit, float grow) {
    switch (shape.kind) {
        case Shape::Kind::Terrain: {
            HeightfieldHit h;
            if (!shape.terrain->Raycast(origin - shape.center, direction, maxDistance, h, grow))
                return false;
            hit.distance = h.distance;
            hit.normal = h.normal;
            return true;
        }
        case Shape::Kind::Sphere:
            return RaySphere(shape.center, shape.radius + grow, origin, direction, maxDistance,
                             hit);
        case Shape::Kind::Capsule:
            return RayCapsule(shape.SegmentA(), shape.SegmentB(), shape.radius + grow, origin,
                              direction, maxDistance, hit);
        case Shape::Kind::Box:
            return grow > 0 ? RayRoundedBox(shape, grow, origin, direction, maxDistance, hit)
                            : RayBox(shape, origin, direction, maxDistance, hit);
    }
    return false;
}

ShapeContact ContactBetween(const Shape& a, const Shape& b) {
    if (b.kind == Shape::Kind::Terrain)
        return TerrainContact(a, b);
    if (a.kind == Shape::Kind::Terrain) {
        ShapeContact flipped = TerrainContact(b, a);
        flipped.normal = -flipped.normal;
        return flipped;
    }
    if (a.kind == Shape::Kind::Box && b.kind == Shape::Kind::Box)
        return BoxBoxContact(a, b);
    if (a.kind == Shape::Kind::Box) {
        ShapeContact flipped = RoundContact(b, a);
        flipped.normal = -flipped.normal;
        return flipped;
    }
    return RoundContact(a, b);
}

float SegmentCoreDistance(Vector3 p, Vector3 q, const Shape& shape) {
    switch (shape.kind) {
        case Shape::Kind::Sphere:
            return (ClosestOnSegment(p, q, shape.center) - shape.center).Magnitude();
        case Shape::Kind::Capsule: {
            Vector3 c1, c2;
            ClosestSegmentSegment(p, q, shape.SegmentA(), shape.SegmentB(), c1, c2);
            return (c1 - c2).Magnitude();
        }
        case Shape::Kind::Box:
            return SegmentBox(p, q, shape).distance;
        case Shape::Kind::Terrain:
            return shape.terrain->SegmentClearance(p - shape.center, q - shape.center);
    }
    return kInfinity;
}

}  // namespace engine
