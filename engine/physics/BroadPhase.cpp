/*
 * Builds the grid as one array of offsets and one flat array of ids, which Query and Ray read. The
 * cell size comes from the median item, oversized items are set apart, and cells grow until the
 * grid keeps to its limits; then ids are counted and filled in. Each Build replaces the former
 * contents. Query and Ray do not visit the large items, so callers must go through Large as well.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace engine {
namespace {

// Keeps the grid to a few cells per item, however spread out the level is.
constexpr size_t kCellsPerItem = 8;
// Lower bound of the cell budget: 10 items would allow 80 cells and get 512.
constexpr size_t kMinCells = 512;
constexpr int kMaxDim = 256;
// An item wider than this many cells on an axis is tested by every query.
constexpr float kLargeCells = 4;

float MaxExtent(const Aabb& b) {
    Vector3 e = b.Extent();
    return std::max(e.x, std::max(e.y, e.z));
}

}  // namespace

void BroadPhase::Build(const std::vector<Item>& items) {
    cellStart.clear();
    cellItems.clear();
    large.clear();
    // With nothing gridded the dimensions stay 0; Query and Ray return on empty `cellItems` before
    // using them.
    dims = {0, 0, 0};
    if (items.empty())
        return;

    // Cells a bit larger than the typical item, so most sit in one to eight cells.
    std::vector<float> sizes;
    sizes.reserve(items.size());
    for (const Item& item : items) sizes.push_back(MaxExtent(item.bounds));
    // The median lets a few huge items leave the cell size alone. Sizes 1, 1, 2, 50 pick 2, so
    // cells are 3 wide and the item of 50, above 4 * 3, goes to `large`. The minimum keeps
    // point-sized items from giving a zero cell.
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    cell = std::max(sizes[sizes.size() / 2] * 1.5f, 1e-3f);

    std::vector<const Item*> gridded;
    gridded.reserve(items.size());
    for (const Item& item : items) {
        if (MaxExtent(item.bounds) > kLargeCells * cell) {
            large.push_back(item.id);
        } else {
            gridded.push_back(&item);
        }
    }
    if (gridded.empty())
        return;
    gridBounds = gridded.front()->bounds;
    for (const Item* item : gridded) gridBounds = gridBounds.Union(item->bounds);
    origin = gridBounds.min;
    Vector3 extent = gridBounds.Extent();
    const size_t maxCells = std::max(kMinCells, kCellsPerItem * gridded.size());
    // The cap in `dim` can leave the grid short of the extent, so `fits` is tested besides the
    // budget. An extent of 300 at cell 1 is capped to 256 cells; at 1.25 it needs 240 and fits.
    for (;;) {
        auto dim = [&](float e) {
            return std::clamp(static_cast<int>(std::ceil(e / cell)), 1, kMaxDim);
        };
        dims = {dim(extent.x), dim(extent.y), dim(extent.z)};
        size_t total = static_cast<size_t>(dims[0]) * dims[1] * dims[2];
        bool fits =
            extent.x <= dims[0] * cell && extent.y <= dims[1] * cell && extent.z <= dims[2] * cell;
        if (total <= maxCells && fits)
            break;
        cell *= 1.25f;
    }
    inverseCell = 1.0f / cell;

    const size_t cells = static_cast<size_t>(dims[0]) * dims[1] * dims[2];
    cellStart.assign(cells + 1, 0);
    // Both passes below walk cells through this one function, so the counts match the ids written.
    auto forCells = [&](const Aabb& b, auto&& each) {
        int lo[3] = {Clamp((b.min.x - origin.x) * inverseCell, 0),
                     Clamp((b.min.y - origin.y) * inverseCell, 1),
                     Clamp((b.min.z - origin.z) * inverseCell, 2)};
        int hi[3] = {Clamp((b.max.x - origin.x) * inverseCell, 0),
                     Clamp((b.max.y - origin.y) * inverseCell, 1),
                     Clamp((b.max.z - origin.z) * inverseCell, 2)};
        for (int z = lo[2]; z <= hi[2]; ++z) {
            for (int y = lo[1]; y <= hi[1]; ++y) {
                for (int x = lo[0]; x <= hi[0]; ++x) each(CellIndex(x, y, z));
            }
        }
    };
    // Counts go one slot ahead, so the running sum turns them into start offsets: counts 2, 0, 3
    // become 0, 2, 2, 5.
    for (const Item* item : gridded) forCells(item->bounds, [&](int c) { ++cellStart[c + 1]; });
    for (size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
    cellItems.resize(cellStart[cells]);
    // A copy serves as the moving write positions, leaving `cellStart` intact for queries.
    std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (const Item* item : gridded) {
        forCells(item->bounds, [&](int c) { cellItems[fill[c]++] = item->id; });
    }
}

}  // namespace engine
