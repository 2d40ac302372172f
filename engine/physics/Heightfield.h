#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Shape.h"

namespace engine {

/// What a terrain is made from: a few numbers a scene file holds instead of
/// its heights. Positions are in the terrain object's space; y is ignored
/// wherever a point on the ground is meant.
struct TerrainParams {
    Vector3 areaMin{-50, 0, -50};  // the grid's corners (x, z)
    Vector3 areaMax{50, 0, 50};
    float cellSize = 2;
    /// Rectangles of floor at height 0, two corners each (min, max).
    std::vector<Vector3> floorCorners;
    float gentleWidth = 6;  // a walkable slope around the floor...
    float gentleRise = 1;   // ...climbing this far
    float wallWidth = 10;   // then the cliff, this wide...
    float wallHeight = 24;  // ...up to this height above the floor
    float strataStep = 3;   // the cliff rises in ledges this tall
    float roughness = 2;    // noise on the cliffs and the plateau above
    int32_t seed = 1;
    /// A dry riverbed: a line of points across the ground, this wide; it is
    /// darker and sunk into the ground outside the floor.
    std::vector<Vector3> riverbed;
    float riverbedWidth = 4;
    float riverbedDepth = 0.6f;

    bool operator==(const TerrainParams&) const = default;
};

/// Where a ray enters a heightfield.
struct HeightfieldHit {
    float distance = 0;
    Vector3 normal;
};

/// A regular grid of heights built from TerrainParams, the same on every run
/// (its noise is a hash of the seed and the vertex). Each cell is two
/// triangles split along the diagonal from its (x, z) corner to its
/// (x + 1, z + 1) corner. The floor rectangles are at height 0 exactly (every
/// vertex within a cell's diagonal of one is); beyond them the ground slopes gently, then rises in
/// cliffs with ledges to the plateau at about `wallHeight`. Physics and the
/// window's mesh both read it.
class Heightfield {
  public:
    /// An empty field (no cells): hits nothing.
    Heightfield() = default;
    /// Builds the grid; `error` names the first bad value (the field is then empty).
    static Heightfield Build(const TerrainParams& params, std::string& error);

    bool Empty() const { return cellsX == 0 || cellsZ == 0; }
    int CellsX() const { return cellsX; }
    int CellsZ() const { return cellsZ; }
    float CellSize() const { return cell; }
    /// The local position of vertex (i, j), i along x, j along z.
    Vector3 Vertex(int i, int j) const;
    /// 0..1: how far vertex (i, j) lies in a riverbed (for its colour).
    float RiverbedAt(int i, int j) const { return river[Index(i, j)]; }
    /// What it was built from (the window colours its strata by these).
    const TerrainParams& Params() const { return params; }
    /// Local bounds (empty field: a zero box).
    Aabb Bounds() const { return bounds; }

    /// The ground under local (x, z): its height and upward unit normal.
    /// False outside the grid.
    bool HeightAt(float x, float z, float& height, Vector3* normal = nullptr) const;

    /// The first point where the ray (local origin, unit direction) passes
    /// from above the surface raised by `lift` to below it, within
    /// `maxDistance`. A ray starting below the surface hits nothing; one
    /// running along it does not hit it.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, HeightfieldHit& hit,
                 float lift = 0) const;

    /// How a sphere (local centre) touches the surface: `normal` from the
    /// ground towards the sphere, `separation` negative by the depth.
    /// A centre below the surface is pushed straight out along the normal. When
    /// clear of the ground by more than 0.1 m, `separation` may be a lower bound
    /// of the gap (as between boxes apart).
    void SphereContact(Vector3 center, float radius, Vector3& point, Vector3& normal,
                       float& separation) const;

    /// Whether the local box lies over one floor rectangle (x and z), where the
    /// ground is the plane at 0: contacts there need no walk over cells.
    bool OverFloor(const Aabb& box) const;

    /// A lower bound of how far the segment pq stays above the surface (0 when
    /// it goes below it).
    float SegmentClearance(Vector3 p, Vector3 q) const;

  private:
    int Index(int i, int j) const { return j * (cellsX + 1) + i; }
    float H(int i, int j) const { return heights[Index(i, j)]; }
    // The plane of the triangle of cell (i, j) on the side `upper` (fx < fz):
    // y = base + slopeX * (x - cellX) + slopeZ * (z - cellZ).
    void TrianglePlane(int i, int j, bool upper, float& base, float& slopeX, float& slopeZ) const;
    // The closest point to c of the triangle's three corners' triangle.
    void ClosestOnCell(int i, int j, Vector3 c, Vector3& best, float& bestSq) const;

    TerrainParams params;
    int cellsX = 0, cellsZ = 0;
    float cell = 1;
    Vector3 origin;
    std::vector<float> heights;
    std::vector<float> river;
    Aabb bounds{};
};

}  // namespace engine
