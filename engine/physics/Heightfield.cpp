#include "engine/physics/Heightfield.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/ShapeQueries.h"

namespace engine {
namespace {

constexpr float kFar = 1e30f;
constexpr int kMaxCells = 2048;  // per side
constexpr float kNoisePeriod = 6;  // cells between the lattice points of the cliff noise
// Past this gap a contact's separation may be a lower bound (see SphereContact).
constexpr float kClearGap = 0.1f;
constexpr float kDiagonal = 1.4143f;  // a bit over the square root of 2

uint32_t Hash(uint32_t seed, int32_t i, int32_t j) {
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(i) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(j) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// -1..1 from the hash.
float Jitter(uint32_t seed, int32_t i, int32_t j) {
    return static_cast<float>(Hash(seed, i, j) & 0xFFFFu) / 32767.5f - 1;
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Value noise on a coarse lattice, smooth between its points: -1..1.
float LatticeNoise(uint32_t seed, int i, int j) {
    float u = i / kNoisePeriod, v = j / kNoisePeriod;
    int i0 = static_cast<int>(std::floor(u)), j0 = static_cast<int>(std::floor(v));
    float fu = Smooth(u - i0), fv = Smooth(v - j0);
    float a = Jitter(seed, i0, j0), b = Jitter(seed, i0 + 1, j0);
    float c = Jitter(seed, i0, j0 + 1), d = Jitter(seed, i0 + 1, j0 + 1);
    return (a + (b - a) * fu) * (1 - fv) + (c + (d - c) * fu) * fv;
}

float RectDistance(float x, float z, Vector3 lo, Vector3 hi) {
    float dx = std::max({lo.x - x, 0.0f, x - hi.x});
    float dz = std::max({lo.z - z, 0.0f, z - hi.z});
    return std::sqrt(dx * dx + dz * dz);
}

float PolylineDistance(float x, float z, const std::vector<Vector3>& line) {
    float best = kFar;
    const Vector3 p{x, 0, z};
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        Vector3 a{line[k].x, 0, line[k].z}, b{line[k + 1].x, 0, line[k + 1].z};
        best = std::min(best, (p - ClosestOnSegment(a, b, p)).Magnitude());
    }
    return best;
}

bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}
bool NotNegative(float v) {
    return std::isfinite(v) && v >= 0;
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string CheckParams(const TerrainParams& p) {
    if (!Positive(p.cellSize))
        return "cellSize must be above 0";
    if (!Finite(p.areaMin) || !Finite(p.areaMax) || !(p.areaMax.x > p.areaMin.x) ||
        !(p.areaMax.z > p.areaMin.z)) {
        return "areaMax must lie beyond areaMin in x and z";
    }
    if ((p.areaMax.x - p.areaMin.x) / p.cellSize > kMaxCells ||
        (p.areaMax.z - p.areaMin.z) / p.cellSize > kMaxCells) {
        return "more than " + std::to_string(kMaxCells) + " cells a side";
    }
    if (p.floorCorners.size() % 2 != 0)
        return "floorCorners must come in pairs (min, max)";
    for (const Vector3& c : p.floorCorners) {
        if (!Finite(c))
            return "floorCorners must be finite";
    }
    for (const Vector3& c : p.riverbed) {
        if (!Finite(c))
            return "riverbed must be finite";
    }
    if (!NotNegative(p.gentleWidth) || !NotNegative(p.gentleRise) || !NotNegative(p.wallWidth) ||
        !NotNegative(p.wallHeight) || !NotNegative(p.roughness) ||
        !NotNegative(p.riverbedWidth) || !NotNegative(p.riverbedDepth)) {
        return "widths, heights, roughness and riverbed sizes must be at least 0";
    }
    if (!Positive(p.strataStep))
        return "strataStep must be above 0";
    return {};
}

// The height of the ground at vertex (i, j), local (x, z).
float GroundHeight(const TerrainParams& p, int i, int j, float x, float z, float& riverWeight) {
    float floorDistance = kFar;
    for (size_t k = 0; k + 1 < p.floorCorners.size(); k += 2) {
        floorDistance =
            std::min(floorDistance, RectDistance(x, z, p.floorCorners[k], p.floorCorners[k + 1]));
    }
    float riverDistance = p.riverbed.size() >= 2 ? PolylineDistance(x, z, p.riverbed) : kFar;
    riverWeight = p.riverbedWidth > 0
                      ? std::clamp(1 - 2 * riverDistance / p.riverbedWidth, 0.0f, 1.0f)
                      : 0.0f;
    // The vertices of every cell that reaches into the floor stay flat too (a cell's
    // diagonal away), so that no triangle over the floor tilts.
    float d = floorDistance - p.cellSize * kDiagonal;
    if (d <= 0)
        return 0;
    const auto seed = static_cast<uint32_t>(p.seed);
    float sink = p.riverbedDepth * Smooth(riverWeight) *
                 std::clamp(p.gentleWidth > 0 ? d / p.gentleWidth : 1.0f, 0.0f, 1.0f);
    if (d < p.gentleWidth) {
        float t = d / p.gentleWidth;
        return p.gentleRise * t * t - sink;
    }
    // The cliff: steepest at its foot, levelling out at the plateau, in ledges.
    float w = p.wallWidth > 0 ? std::clamp((d - p.gentleWidth) / p.wallWidth, 0.0f, 1.0f) : 1;
    float rise = p.wallHeight - p.gentleRise;
    float cliff = rise * (1 - (1 - w) * (1 - w)) + p.roughness * LatticeNoise(seed, i, j) * w;
    cliff = std::max(cliff, 0.0f);
    float q = cliff / p.strataStep;
    float ledge = std::floor(q);
    float f = q - ledge;
    float terraced = p.strataStep * (ledge + f * f * f);
    // A little roughness on every vertex: low-poly rock, not a smooth ramp.
    terraced += 0.15f * p.strataStep * Jitter(seed ^ 0xA5A5u, i, j) * w;
    return p.gentleRise + terraced - sink;
}

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    Vector3 bp = p - b;
    float d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vector3 PlaneNormal(float slopeX, float slopeZ) {
    return Vector3(-slopeX, 1, -slopeZ).Normalized();
}

}  // namespace

Heightfield Heightfield::Build(const TerrainParams& p, std::string& error) {
    error = CheckParams(p);
    Heightfield f;
    if (!error.empty())
        return f;
    f.params = p;
    f.cell = p.cellSize;
    f.origin = {p.areaMin.x, 0, p.areaMin.z};
    f.cellsX = std::max(1, static_cast<int>(std::ceil((p.areaMax.x - p.areaMin.x) / p.cellSize)));
    f.cellsZ = std::max(1, static_cast<int>(std::ceil((p.areaMax.z - p.areaMin.z) / p.cellSize)));
    const size_t count = static_cast<size_t>(f.cellsX + 1) * static_cast<size_t>(f.cellsZ + 1);
    f.heights.resize(count);
    f.river.resize(count);
    float lo = kFar, hi = -kFar;
    for (int j = 0; j <= f.cellsZ; ++j) {
        for (int i = 0; i <= f.cellsX; ++i) {
            float x = f.origin.x + i * f.cell, z = f.origin.z + j * f.cell;
            float weight = 0;
            float h = GroundHeight(p, i, j, x, z, weight);
            f.heights[f.Index(i, j)] = h;
            f.river[f.Index(i, j)] = weight;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    }
    f.bounds = {{f.origin.x, lo, f.origin.z},
                {f.origin.x + f.cellsX * f.cell, hi, f.origin.z + f.cellsZ * f.cell}};
    return f;
}

Vector3 Heightfield::Vertex(int i, int j) const {
    return {origin.x + i * cell, H(i, j), origin.z + j * cell};
}

void Heightfield::TrianglePlane(int i, int j, bool upper, float& base, float& slopeX,
                                float& slopeZ) const {
    float h00 = H(i, j), h10 = H(i + 1, j), h01 = H(i, j + 1), h11 = H(i + 1, j + 1);
    base = h00;
    if (upper) {  // (00, 01, 11)
        slopeX = (h11 - h01) / cell;
        slopeZ = (h01 - h00) / cell;
    } else {  // (00, 10, 11)
        slopeX = (h10 - h00) / cell;
        slopeZ = (h11 - h10) / cell;
    }
}

bool Heightfield::HeightAt(float x, float z, float& height, Vector3* normal) const {
    if (Empty())
        return false;
    float u = (x - origin.x) / cell, v = (z - origin.z) / cell;
    if (!(u >= 0 && v >= 0 && u <= cellsX && v <= cellsZ))
        return false;
    int i = std::min(static_cast<int>(u), cellsX - 1), j = std::min(static_cast<int>(v), cellsZ - 1);
    float fx = u - i, fz = v - j;
    float base, sx, sz;
    TrianglePlane(i, j, fx < fz, base, sx, sz);
    height = base + (sx * fx + sz * fz) * cell;
    if (normal)
        *normal = PlaneNormal(sx, sz);
    return true;
}

bool Heightfield::Raycast(Vector3 o, Vector3 d, float maxDistance, HeightfieldHit& hit,
                          float lift) const {
    if (Empty() || !(maxDistance >= 0))
        return false;
    float h;
    if (HeightAt(o.x, o.z, h) && o.y < h + lift)
        return false;  // below the ground: inside it
    if (d.y >= 0 && o.y > bounds.max.y + lift)
        return false;
    // Most rays (sight, shots) stay over one floor rectangle: flat at 0, no walk needed.
    const Vector3 end = o + d * maxDistance;
    const Aabb span{{std::min(o.x, end.x), 0, std::min(o.z, end.z)},
                    {std::max(o.x, end.x), 0, std::max(o.z, end.z)}};
    if (OverFloor(span)) {
        if (!(end.y < lift))
            return false;
        hit.distance = (o.y - lift) / -d.y;
        hit.normal = Vector3::Up();
        return true;
    }
    // The part of the ray over the grid.
    float u0 = (o.x - origin.x) / cell, v0 = (o.z - origin.z) / cell;
    float du = d.x / cell, dv = d.z / cell;
    float t0 = 0, t1 = maxDistance;
    auto clip = [&](float start, float speed, float limit) {
        if (std::abs(speed) < 1e-12f)
            return start >= 0 && start <= limit;
        float a = (0 - start) / speed, b = (limit - start) / speed;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    };
    if (!clip(u0, du, static_cast<float>(cellsX)) || !clip(v0, dv, static_cast<float>(cellsZ)))
        return false;
    float tm = 0.5f * (t0 + std::min(t1, t0 + 1e-3f));
    int i = std::clamp(static_cast<int>(std::floor(u0 + du * tm)), 0, cellsX - 1);
    int j = std::clamp(static_cast<int>(std::floor(v0 + dv * tm)), 0, cellsZ - 1);
    const int stepI = du > 0 ? 1 : -1, stepJ = dv > 0 ? 1 : -1;
    auto nextCrossing = [](int index, int step, float start, float speed) {
        if (std::abs(speed) < 1e-12f)
            return std::numeric_limits<float>::infinity();
        return (index + (step > 0 ? 1 : 0) - start) / speed;
    };
    float tu = nextCrossing(i, stepI, u0, du), tv = nextCrossing(j, stepJ, v0, dv);
    float t = t0;
    while (t <= t1) {
        float tEnd = std::min({tu, tv, t1});
        // The cell's two triangles meet on the line fx = fz.
        auto g = [&](float s) { return (u0 + du * s - i) - (v0 + dv * s - j); };
        float pieces[3] = {t, tEnd, tEnd};
        int count = 2;
        float ga = g(t), gb = g(tEnd);
        if ((ga < 0) != (gb < 0) && ga != gb) {
            pieces[1] = t + (tEnd - t) * ga / (ga - gb);
            count = 3;
        }
        for (int k = 0; k + 1 < count; ++k) {
            float a = pieces[k], b = pieces[k + 1];
            bool upper = g(0.5f * (a + b)) < 0;
            float base, sx, sz;
            TrianglePlane(i, j, upper, base, sx, sz);
            auto above = [&](float s) {
                float x = (u0 + du * s - i) * cell, z = (v0 + dv * s - j) * cell;
                return o.y + d.y * s - (base + sx * x + sz * z) - lift;
            };
            float sa = above(a), sb = above(b);
            if (sa >= 0 && sb < 0) {
                hit.distance = a + (b - a) * sa / (sa - sb);
                hit.normal = PlaneNormal(sx, sz);
                return true;
            }
        }
        if (tEnd >= t1)
            break;
        if (tu <= tv) {
            i += stepI;
            tu = nextCrossing(i, stepI, u0, du);
        } else {
            j += stepJ;
            tv = nextCrossing(j, stepJ, v0, dv);
        }
        if (i < 0 || j < 0 || i >= cellsX || j >= cellsZ)
            break;
        t = tEnd;
    }
    return false;
}

void Heightfield::ClosestOnCell(int i, int j, Vector3 c, Vector3& best, float& bestSq) const {
    Vector3 p00 = Vertex(i, j), p10 = Vertex(i + 1, j), p01 = Vertex(i, j + 1),
            p11 = Vertex(i + 1, j + 1);
    for (Vector3 q : {ClosestOnTriangle(c, p00, p10, p11), ClosestOnTriangle(c, p00, p01, p11)}) {
        float sq = (c - q).SqrMagnitude();
        if (sq < bestSq) {
            bestSq = sq;
            best = q;
        }
    }
}

void Heightfield::SphereContact(Vector3 c, float r, Vector3& point, Vector3& normal,
                                float& separation) const {
    normal = Vector3::Up();
    separation = kFar;
    point = c;
    if (Empty())
        return;
    float h;
    Vector3 n;
    if (HeightAt(c.x, c.z, h, &n) && c.y < h) {
        float depth = (h - c.y) * n.y;
        normal = n;
        separation = -depth - r;
        point = c + n * depth;
        return;
    }
    int i0 = static_cast<int>(std::floor((c.x - r - origin.x) / cell));
    int i1 = static_cast<int>(std::floor((c.x + r - origin.x) / cell));
    int j0 = static_cast<int>(std::floor((c.z - r - origin.z) / cell));
    int j1 = static_cast<int>(std::floor((c.z + r - origin.z) / cell));
    i0 = std::max(i0, 0);
    j0 = std::max(j0, 0);
    i1 = std::min(i1, cellsX - 1);
    j1 = std::min(j1, cellsZ - 1);
    if (i0 > i1 || j0 > j1)
        return;
    // Well above every corner under it: the gap to the highest is a lower bound, enough
    // to tell it does not touch (the common case: a body over the floor).
    float highest = -kFar;
    for (int j = j0; j <= j1 + 1; ++j) {
        for (int i = i0; i <= i1 + 1; ++i) highest = std::max(highest, H(i, j));
    }
    if (c.y - r - highest > kClearGap) {
        separation = c.y - r - highest;
        point = {c.x, highest, c.z};
        return;
    }
    float bestSq = kFar;
    Vector3 best;
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) ClosestOnCell(i, j, c, best, bestSq);
    }
    if (bestSq >= kFar)
        return;
    float distance = std::sqrt(bestSq);
    if (distance > 1e-6f) {
        normal = (c - best) / distance;
    } else if (HeightAt(best.x, best.z, h, &n)) {
        normal = n;
    }
    separation = distance - r;
    point = best;
}

bool Heightfield::OverFloor(const Aabb& box) const {
    if (Empty())
        return false;
    for (size_t k = 0; k + 1 < params.floorCorners.size(); k += 2) {
        const Vector3 lo = params.floorCorners[k], hi = params.floorCorners[k + 1];
        if (box.min.x >= lo.x && box.max.x <= hi.x && box.min.z >= lo.z && box.max.z <= hi.z)
            return true;
    }
    return false;
}

float Heightfield::SegmentClearance(Vector3 p, Vector3 q) const {
    if (Empty())
        return kFar;
    const float spacing = 0.5f * cell;
    const float length = (q - p).Magnitude();
    const int samples = std::clamp(static_cast<int>(std::ceil(length / spacing)), 1, 512);
    const float gap = length / samples;
    float clearance = kFar;
    for (int k = 0; k <= samples; ++k) {
        Vector3 s = Vector3::Lerp(p, q, static_cast<float>(k) / samples);
        float u = (s.x - origin.x) / cell, v = (s.z - origin.z) / cell;
        float bound;
        if (u < 0 || v < 0 || u > cellsX || v > cellsZ) {
            bound = RectDistance(s.x, s.z, bounds.min, bounds.max);
        } else {
            float h;
            if (HeightAt(s.x, s.z, h) && s.y < h)
                return 0;
            // Exact over the cells around the sample; anything further is a cell away.
            int i = std::min(static_cast<int>(u), cellsX - 1), j = std::min(static_cast<int>(v), cellsZ - 1);
            float bestSq = kFar;
            Vector3 best;
            for (int b = std::max(j - 1, 0); b <= std::min(j + 1, cellsZ - 1); ++b) {
                for (int a = std::max(i - 1, 0); a <= std::min(i + 1, cellsX - 1); ++a) {
                    ClosestOnCell(a, b, s, best, bestSq);
                }
            }
            bound = std::min(std::sqrt(bestSq), cell);
        }
        clearance = std::min(clearance, bound);
    }
    return std::max(0.0f, clearance - 0.5f * gap);
}

}  // namespace engine
