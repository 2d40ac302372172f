#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Heightfield.h"

namespace engine {

class World;

/// The ground of a level: a heightfield built from a few parameters (see
/// TerrainParams), placed at its object's world position (the object's
/// rotation and scale do not apply). Ray casts, bodies and the character
/// motor meet it.
///
/// Registered as "TerrainCollider": the Collider fields and the fields
/// below (see TerrainParams for what each means). The grid is built from the
/// fields at the first use after each enable; fields changed later take effect
/// at the next enable.
class TerrainCollider : public Collider {
  public:
    Vector3 areaMin{-50, 0, -50};
    Vector3 areaMax{50, 0, 50};
    float cellSize = 2;
    std::vector<Vector3> floorCorners;
    float gentleWidth = 6;
    float gentleRise = 1;
    float wallWidth = 10;
    float wallHeight = 24;
    float strataStep = 3;
    float roughness = 2;
    int32_t seed = 1;
    std::vector<Vector3> riverbed;
    float riverbedWidth = 4;
    float riverbedDepth = 0.6f;

    /// The fields above as one value.
    TerrainParams Params() const;

    /// The heightfield for the current parameters. Bad parameters are an
    /// engine error naming the object and give an empty field.
    const Heightfield& Field() const;

    Shape WorldShape() const override;

    /// The ground under world (x, z) of the live terrains of `world`: the
    /// highest one there. False where there is none.
    static bool GroundAt(const World& world, Vector3 point, float& height, Vector3& normal);
    /// Whether `world` has a live terrain at all.
    static bool AnyIn(const World& world);
    /// The live terrains of `world` (the window draws them).
    static std::vector<const TerrainCollider*> LiveIn(const World& world);
    /// The heightfield, shared, for one who keeps it beyond this collider's life.
    std::shared_ptr<const Heightfield> SharedField() const;
    /// Where the heightfield's local origin is in the world.
    Vector3 Origin() const { return WorldCenter(); }

    void OnEnabled() override;
    void OnDisabled() override;
    ~TerrainCollider() override;

    static void Register();

  private:
    void Forget();

    mutable std::shared_ptr<const Heightfield> field;
    // Fields built before: a physics shape may point at one until its next refresh.
    std::vector<std::shared_ptr<const Heightfield>> retired;
};

}  // namespace engine
