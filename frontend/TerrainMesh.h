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
/// Cut into square chunks of cells, each a triangle list per colour, built once per
/// heightfield and drawn by the renderer as its own items (lit, shadowed and hazed like the
/// rest of the world) while the terrain lives: the view and the sun's map each drop the
/// chunks they cannot see, and the chunks come nearest first, so the rock in front hides
/// the rock behind before it is shaded. The floor casts no shadow: it has nothing under it.
class TerrainMesh {
  public:
    /// Cells along a chunk's side: small enough to drop what the view misses, big enough
    /// that a level is a few dozen chunks (each band of a chunk is a draw).
    static constexpr int kChunkCells = 24;

    struct Band {
        engine::Color color;
        std::vector<PrimitiveMesh::Vertex> vertices;  // in the heightfield's own space
        /// False for the floor's triangles (none above the floor's height 0), which can
        /// only shade what lies beneath the ground.
        bool castsShadow = true;
    };
    struct Chunk {
        std::vector<Band> bands;
        engine::Vector3 centre;  // in the heightfield's own space
    };

    /// The triangles of `field` sorted into colour bands (no GL: tests call it).
    static std::vector<Band> Bands(const engine::Heightfield& field);
    /// The same cut into chunks of `chunkCells` x `chunkCells` cells (fewer at the far
    /// edges), row by row.
    static std::vector<Chunk> Chunks(const engine::Heightfield& field,
                                     int chunkCells = kChunkCells);
    /// The colour of a triangle whose centre is `height` up, with upward `normalY`, and
    /// lying `riverbed` (0..1) in a dry riverbed.
    static engine::Color ColorOf(const engine::Heightfield& field, float height, float normalY,
                                 float riverbed);

    /// Hands a new band's triangles to the renderer, or takes a band's mesh back.
    using Upload =
        std::function<void(const std::string& key, const std::vector<PrimitiveMesh::Vertex>&)>;
    using Release = std::function<void(const std::string& key)>;

    /// Appends one item per colour band of each chunk of each live terrain of `world`,
    /// chunks nearest to `eye` first, each drawn with a mesh of its own (handed over through
    /// `upload` the first time); the bands of a terrain no longer in the world (another
    /// level, another scene) are released.
    void AddBands(const engine::World& world, engine::Vector3 eye,
                  std::vector<WorldDrawList::Item>& items, const Upload& upload,
                  const Release& release);

    /// Band meshes' keys start with this.
    static constexpr const char* kKeyPrefix = "#terrain:";

  private:
    /// Cells [i0, i1) x [j0, j1).
    static Chunk ChunkOf(const engine::Heightfield& field, int i0, int j0, int i1, int j1);

    struct UploadedBand {
        std::string key;
        engine::Color color;
        bool castsShadow = true;
    };
    struct UploadedChunk {
        std::vector<UploadedBand> bands;
        engine::Vector3 centre;
    };
    struct Uploaded {
        std::shared_ptr<const engine::Heightfield> field;  // keeps the key's address taken
        std::vector<UploadedChunk> chunks;
        bool drawn = false;
    };

    Uploaded& UploadedFor(const std::shared_ptr<const engine::Heightfield>& field,
                          const Upload& upload);

    std::map<const engine::Heightfield*, Uploaded> uploaded;
    std::vector<std::pair<float, const UploadedChunk*>> byDistance;  // reused each frame
    int nextTerrain = 0;  // keys stay unique though a freed heightfield's address comes back
};
