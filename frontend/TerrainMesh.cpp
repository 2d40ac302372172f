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
    std::vector<Band> bands;
    auto bandFor = [&](Color color) -> Band& {
        for (Band& b : bands) {
            if (b.color == color)
                return b;
        }
        bands.push_back({color, {}});
        return bands.back();
    };
    auto add = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        const Vector3 a = field.Vertex(i0, j0), b = field.Vertex(i1, j1), c = field.Vertex(i2, j2);
        const Vector3 n = FaceNormal(a, b, c);
        // Mid-way between the lowest and highest corner: both triangles of a ledge's riser
        // get the same band, so strata run level instead of in teeth.
        const float height = 0.5f * (std::min({a.y, b.y, c.y}) + std::max({a.y, b.y, c.y}));
        const float river =
            (field.RiverbedAt(i0, j0) + field.RiverbedAt(i1, j1) + field.RiverbedAt(i2, j2)) / 3;
        auto& out = bandFor(ColorOf(field, height, n.y, river)).vertices;
        out.push_back({a, n});
        out.push_back({b, n});
        out.push_back({c, n});
    };
    for (int j = 0; j < field.CellsZ(); ++j) {
        for (int i = 0; i < field.CellsX(); ++i) {
            // The physics' split: (00, 10, 11) and (00, 11, 01).
            add(i, j, i + 1, j, i + 1, j + 1);
            add(i, j, i + 1, j + 1, i, j + 1);
        }
    }
    return bands;
}

TerrainMesh::Uploaded& TerrainMesh::UploadedFor(
    const std::shared_ptr<const engine::Heightfield>& field, const Upload& upload) {
    auto [it, fresh] = uploaded.try_emplace(field.get());
    Uploaded& entry = it->second;
    if (!fresh)
        return entry;
    entry.field = field;
    const std::string terrain = kKeyPrefix + std::to_string(nextTerrain++) + ":";
    for (const Band& band : Bands(*field)) {
        entry.keys.push_back(terrain + std::to_string(entry.keys.size()));
        entry.colors.push_back(band.color);
        upload(entry.keys.back(), band.vertices);
    }
    return entry;
}

void TerrainMesh::AddBands(const engine::World& world, std::vector<WorldDrawList::Item>& items,
                           const Upload& upload, const Release& release) {
    for (auto& [key, entry] : uploaded) entry.drawn = false;
    for (const engine::TerrainCollider* terrain : engine::TerrainCollider::LiveIn(world)) {
        std::shared_ptr<const engine::Heightfield> field = terrain->SharedField();
        if (!field || field->Empty())
            continue;
        Uploaded& entry = UploadedFor(field, upload);
        entry.drawn = true;
        WorldDrawList::Item band;
        band.model = Matrix4::Translation(terrain->Origin());
        for (size_t i = 0; i < entry.keys.size(); ++i) {
            band.mesh = entry.keys[i];
            band.color = entry.colors[i];
            items.push_back(band);
        }
    }
    for (auto it = uploaded.begin(); it != uploaded.end();) {
        if (it->second.drawn) {
            ++it;
            continue;
        }
        for (const std::string& key : it->second.keys) release(key);
        it = uploaded.erase(it);
    }
}
