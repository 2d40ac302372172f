#include "engine/physics/TerrainCollider.h"

#include <algorithm>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// The live terrains: few (one per level), looked up by the motor every frame.
std::vector<const TerrainCollider*>& LiveTerrains() {
    static std::vector<const TerrainCollider*> live;
    return live;
}

bool InWorld(const TerrainCollider& terrain, const World& world) {
    return terrain.Object() && &terrain.Object()->GetWorld() == &world;
}

}  // namespace

TerrainCollider::~TerrainCollider() {
    Forget();
}

void TerrainCollider::Forget() {
    auto& live = LiveTerrains();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

TerrainParams TerrainCollider::Params() const {
    TerrainParams p;
    p.areaMin = areaMin;
    p.areaMax = areaMax;
    p.cellSize = cellSize;
    p.floorCorners = floorCorners;
    p.gentleWidth = gentleWidth;
    p.gentleRise = gentleRise;
    p.wallWidth = wallWidth;
    p.wallHeight = wallHeight;
    p.strataStep = strataStep;
    p.roughness = roughness;
    p.seed = seed;
    p.riverbed = riverbed;
    p.riverbedWidth = riverbedWidth;
    p.riverbedDepth = riverbedDepth;
    return p;
}

const Heightfield& TerrainCollider::Field() const {
    if (field)
        return *field;
    std::string error;
    const TerrainParams params = Params();
    auto built = std::make_shared<const Heightfield>(Heightfield::Build(params, error));
    if (!error.empty()) {
        ReportEngineError("TerrainCollider on \"" + (Object() ? Object()->Name() : std::string("?")) +
                          "\": " + error + "; the terrain is empty");
    }
    field = std::move(built);
    return *field;
}

Shape TerrainCollider::WorldShape() const {
    const Heightfield& f = Field();
    return Shape::Terrain(WorldCenter(), f, f.Bounds());
}

bool TerrainCollider::GroundAt(const World& world, Vector3 point, float& height, Vector3& normal) {
    bool found = false;
    for (const TerrainCollider* t : LiveTerrains()) {
        if (!InWorld(*t, world))
            continue;
        Vector3 origin = t->WorldCenter();
        float h;
        Vector3 n;
        if (t->Field().HeightAt(point.x - origin.x, point.z - origin.z, h, &n) &&
            (!found || h + origin.y > height)) {
            height = h + origin.y;
            normal = n;
            found = true;
        }
    }
    return found;
}

bool TerrainCollider::AnyIn(const World& world) {
    for (const TerrainCollider* t : LiveTerrains()) {
        if (InWorld(*t, world))
            return true;
    }
    return false;
}

std::vector<const TerrainCollider*> TerrainCollider::LiveIn(const World& world) {
    std::vector<const TerrainCollider*> found;
    for (const TerrainCollider* t : LiveTerrains()) {
        if (InWorld(*t, world))
            found.push_back(t);
    }
    return found;
}

std::shared_ptr<const Heightfield> TerrainCollider::SharedField() const {
    Field();
    return field;
}

void TerrainCollider::OnEnabled() {
    // Fields set since the last enable take effect now. A physics shape may still point
    // at the old grid until its refresh: keep it.
    if (field) {
        retired.push_back(field);
        field.reset();
    }
    Collider::OnEnabled();
    auto& live = LiveTerrains();
    if (std::find(live.begin(), live.end(), this) == live.end())
        live.push_back(this);
}

void TerrainCollider::OnDisabled() {
    Forget();
    Collider::OnDisabled();
}

void TerrainCollider::Register() {
    TypeRegistry::Register<TerrainCollider>("TerrainCollider")
        .Base<Collider>()
        .Field("areaMin", &TerrainCollider::areaMin)
        .Field("areaMax", &TerrainCollider::areaMax)
        .Field("cellSize", &TerrainCollider::cellSize)
        .Field("floorCorners", &TerrainCollider::floorCorners)
        .Field("gentleWidth", &TerrainCollider::gentleWidth)
        .Field("gentleRise", &TerrainCollider::gentleRise)
        .Field("wallWidth", &TerrainCollider::wallWidth)
        .Field("wallHeight", &TerrainCollider::wallHeight)
        .Field("strataStep", &TerrainCollider::strataStep)
        .Field("roughness", &TerrainCollider::roughness)
        .Field("seed", &TerrainCollider::seed)
        .Field("riverbed", &TerrainCollider::riverbed)
        .Field("riverbedWidth", &TerrainCollider::riverbedWidth)
        .Field("riverbedDepth", &TerrainCollider::riverbedDepth);
}

}  // namespace engine
