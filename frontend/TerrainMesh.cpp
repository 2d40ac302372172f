#include "frontend/TerrainMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/Heightfield.h"
#include "engine/physics/TerrainCollider.h"
#include "frontend/Matrix4.h"

namespace {

using engine::Color;
using engine::Vector3;

// The canyon's palette: sand on the floor, then the cliff's strata from the foot up.
constexpr Color kSand{0.86f, 0.74f, 0.55f, 1};
constexpr Color kRiverbed{0.64f, 0.52f, 0.40f, 1};
constexpr Color kSlope{0.82f, 0.67f, 0.47f, 1};
constexpr std::array<Color, 5> kStrata{{
    {0.80f, 0.55f, 0.30f, 1},  // ochre
    {0.68f, 0.36f, 0.21f, 1},  // rust
    {0.86f, 0.67f, 0.45f, 1},  // a pale band
    {0.55f, 0.24f, 0.16f, 1},  // deep red
    {0.74f, 0.44f, 0.25f, 1},  // burnt orange
}};
constexpr Color kCap{0.90f, 0.79f, 0.60f, 1};
// Ledges catch the sand blown off the plateau.
constexpr float kLedgeSand = 0.45f;

Vector3 FaceNormal(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = (b - a).Cross(c - a).Normalized();
    return n.y < 0 ? -n : n;
}

}  // namespace

engine::Color TerrainMesh::ColorOf(const engine::Heightfield& field, float height, float normalY,
                                   float riverbed) {
    const engine::TerrainParams& p = field.Params();
    // The riverbed in three shades, so its banks fade into the sand.
    const float shade = std::round(std::clamp(riverbed * 1.5f, 0.0f, 1.0f) * 3) / 3;
    if (height < p.gentleRise * 0.5f)
        return Color::Lerp(kSand, kRiverbed, shade);
    if (height < p.gentleRise + 0.2f * p.strataStep)
        return Color::Lerp(kSlope, kRiverbed, shade);
    const bool flat = normalY > 0.9f;
    if (flat && height > p.wallHeight * 0.7f)
        return kCap;
    const int band = static_cast<int>(std::floor((height - p.gentleRise) / p.strataStep));
    const Color strata = kStrata[static_cast<size_t>(std::max(band, 0)) % kStrata.size()];
    return flat ? Color::Lerp(strata, kSand, kLedgeSand) : strata;
}

std::vector<TerrainMesh::Band> TerrainMesh::Bands(const engine::Heightfield& field) {
    std::vector<Chunk> whole = Chunks(field, std::max({field.CellsX(), field.CellsZ(), 1}));
    return whole.empty() ? std::vector<Band>{} : std::move(whole.front().bands);
}

std::vector<TerrainMesh::Chunk> TerrainMesh::Chunks(const engine::Heightfield& field,
                                                    int chunkCells) {
    chunkCells = std::max(chunkCells, 1);
    std::vector<Chunk> chunks;
    for (int j0 = 0; j0 < field.CellsZ(); j0 += chunkCells) {
        for (int i0 = 0; i0 < field.CellsX(); i0 += chunkCells) {
            const int i1 = std::min(i0 + chunkCells, field.CellsX());
            const int j1 = std::min(j0 + chunkCells, field.CellsZ());
            chunks.push_back(ChunkOf(field, i0, j0, i1, j1));
        }
    }
    return chunks;
}

TerrainMesh::Chunk TerrainMesh::ChunkOf(const engine::Heightfield& field, int i0, int j0, int i1,
                                        int j1) {
    Chunk chunk;
    std::vector<Band>& bands = chunk.bands;
    auto bandFor = [&](Color color, bool casts) -> Band& {
        for (Band& b : bands) {
            if (b.color == color && b.castsShadow == casts)
                return b;
        }
        bands.push_back({color, {}, casts});
        return bands.back();
    };
    auto add = [&](int ia, int ja, int ib, int jb, int ic, int jc) {
        const Vector3 a = field.Vertex(ia, ja), b = field.Vertex(ib, jb), c = field.Vertex(ic, jc);
        const Vector3 n = FaceNormal(a, b, c);
        // Mid-way between the lowest and highest corner: both triangles of a ledge's riser
        // get the same band, so strata run level instead of in teeth.
        const float low = std::min({a.y, b.y, c.y}), high = std::max({a.y, b.y, c.y});
        const float height = 0.5f * (low + high);
        const float river =
            (field.RiverbedAt(ia, ja) + field.RiverbedAt(ib, jb) + field.RiverbedAt(ic, jc)) / 3;
        auto& out = bandFor(ColorOf(field, height, n.y, river), high > 0).vertices;
        out.push_back({a, n});
        out.push_back({b, n});
        out.push_back({c, n});
    };
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
            // The physics' split: (00, 10, 11) and (00, 11, 01).
            add(i, j, i + 1, j, i + 1, j + 1);
            add(i, j, i + 1, j + 1, i, j + 1);
        }
    }
    chunk.centre = (field.Vertex(i0, j0) + field.Vertex(i1, j1)) * 0.5f;
    chunk.centre.y = 0;
    return chunk;
}

TerrainMesh::Uploaded& TerrainMesh::UploadedFor(
    const std::shared_ptr<const engine::Heightfield>& field, const Upload& upload) {
    auto [it, fresh] = uploaded.try_emplace(field.get());
    Uploaded& entry = it->second;
    if (!fresh)
        return entry;
    entry.field = field;
    const std::string terrain = kKeyPrefix + std::to_string(nextTerrain++) + ":";
    for (const Chunk& chunk : Chunks(*field)) {
        UploadedChunk& uploadedChunk = entry.chunks.emplace_back();
        uploadedChunk.centre = chunk.centre;
        const std::string prefix = terrain + std::to_string(entry.chunks.size() - 1) + ":";
        for (const Band& band : chunk.bands) {
            uploadedChunk.bands.push_back({prefix + std::to_string(uploadedChunk.bands.size()),
                                           band.color, band.castsShadow});
            upload(uploadedChunk.bands.back().key, band.vertices);
        }
    }
    return entry;
}

void TerrainMesh::AddBands(const engine::World& world, Vector3 eye,
                           std::vector<WorldDrawList::Item>& items, const Upload& upload,
                           const Release& release) {
    for (auto& [key, entry] : uploaded) entry.drawn = false;
    for (const engine::TerrainCollider* terrain : engine::TerrainCollider::LiveIn(world)) {
        std::shared_ptr<const engine::Heightfield> field = terrain->SharedField();
        if (!field || field->Empty())
            continue;
        Uploaded& entry = UploadedFor(field, upload);
        entry.drawn = true;
        const Vector3 origin = terrain->Origin();
        byDistance.clear();
        for (const UploadedChunk& chunk : entry.chunks)
            byDistance.emplace_back(Vector3::Distance(origin + chunk.centre, eye), &chunk);
        std::sort(byDistance.begin(), byDistance.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        WorldDrawList::Item band;
        band.model = Matrix4::Translation(origin);
        for (const auto& [distance, chunk] : byDistance) {
            for (const UploadedBand& uploadedBand : chunk->bands) {
                band.mesh = uploadedBand.key;
                band.color = uploadedBand.color;
                band.castsShadow = uploadedBand.castsShadow;
                items.push_back(band);
            }
        }
    }
    for (auto it = uploaded.begin(); it != uploaded.end();) {
        if (it->second.drawn) {
            ++it;
            continue;
        }
        for (const UploadedChunk& chunk : it->second.chunks) {
            for (const UploadedBand& band : chunk.bands) release(band.key);
        }
        it = uploaded.erase(it);
    }
}
