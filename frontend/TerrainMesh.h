#pragma once

#include <map>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/math/Color.h"
#include "frontend/PrimitiveMesh.h"

namespace engine {
class Heightfield;
class World;
}  // namespace engine

/// The world's terrains as low-poly rock: every triangle of the heightfield flat-shaded,
/// coloured by its height in horizontal sandstone strata (a pale sand floor, darker dry
/// riverbeds, ochre, rust and deep red bands up the cliffs, light caps on the mesa tops).
/// A triangle list per colour, built once per heightfield and kept on the GPU while the
/// terrain is drawn.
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

    TerrainMesh() = default;
    ~TerrainMesh();
    TerrainMesh(const TerrainMesh&) = delete;
    TerrainMesh& operator=(const TerrainMesh&) = delete;

    /// Draws the live terrains of `world` with the bound mesh program, through its model
    /// and colour uniforms.
    void Draw(const engine::World& world, GLint modelUniform, GLint colorUniform);

  private:
    struct GpuBand {
        engine::Color color;
        GLuint vertexArray = 0;
        GLuint buffer = 0;
        GLsizei count = 0;
    };
    struct Uploaded {
        std::shared_ptr<const engine::Heightfield> field;  // keeps the key's address taken
        std::vector<GpuBand> bands;
        bool drawn = false;
    };

    Uploaded& UploadedFor(const std::shared_ptr<const engine::Heightfield>& field);
    static void Release(Uploaded& uploaded);

    std::map<const engine::Heightfield*, Uploaded> uploaded;
};
