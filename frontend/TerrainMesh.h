#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "frontend/PrimitiveMesh.h"
#include "frontend/WorldDrawList.h"

namespace engine {
class Heightfield;
class World;
}  // namespace engine

/// The world's terrains as low-poly rock: every triangle of the heightfield flat-shaded,
/// coloured by its height in horizontal sandstone strata (a pale sand floor, darker dry
/// riverbeds, ochre, rust and deep red bands up the cliffs, light caps on the mesa tops).
/// A triangle list per colour, built once per heightfield and drawn by the renderer as its
/// own items (lit, shadowed and hazed like the rest of the world) while the terrain lives.
class TerrainMesh {
  public:
    struct Band {
        engine::Color color;
        std::vector<PrimitiveMesh::Vertex> vertices;  // in the heightfield's own space
    };

    /// The triangles of `field` sorted into colour bands (no GL: tests call it).
    static std::vector<Band> Bands(const engine::Heightfield& field);
    /// The colour of a triangle whose centre is `height` up, with upward `normalY`, and
    /// lying `riverbed` (0..1) in a dry riverbed.
    static engine::Color ColorOf(const engine::Heightfield& field, float height, float normalY,
                                 float riverbed);

    /// Hands a new band's triangles to the renderer, or takes a band's mesh back.
    using Upload =
        std::function<void(const std::string& key, const std::vector<PrimitiveMesh::Vertex>&)>;
    using Release = std::function<void(const std::string& key)>;

    /// Appends one item per colour band of each live terrain of `world`, each drawn with a
    /// mesh of its own (handed over through `upload` the first time); the bands of a
    /// terrain no longer in the world (another level, another scene) are released.
    void AddBands(const engine::World& world, std::vector<WorldDrawList::Item>& items,
                  const Upload& upload, const Release& release);

    /// Band meshes' keys start with this.
    static constexpr const char* kKeyPrefix = "#terrain:";

  private:
    struct Uploaded {
        std::shared_ptr<const engine::Heightfield> field;  // keeps the key's address taken
        std::vector<std::string> keys;
        std::vector<engine::Color> colors;
        bool drawn = false;
    };

    Uploaded& UploadedFor(const std::shared_ptr<const engine::Heightfield>& field,
                          const Upload& upload);

    std::map<const engine::Heightfield*, Uploaded> uploaded;
    int nextTerrain = 0;  // keys stay unique though a freed heightfield's address comes back
};
