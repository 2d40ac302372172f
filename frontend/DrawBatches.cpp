#include "frontend/DrawBatches.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/Mesh.h"

std::string DrawBatches::MeshKey(const WorldDrawList::Item& item) {
    if (item.mesh == "capsule") {
        // Proportions to a centimetre.
        return item.mesh + ":" + std::to_string(std::lround(item.capsuleRadius * 100)) + ":" +
               std::to_string(std::lround(item.capsuleHeight * 100));
    }
    // Model parts and terrain bands: meshes the renderer was handed by name.
    if (item.mesh.starts_with('#'))
        return item.mesh;
    if (!engine::Mesh(item.mesh).IsPrimitive())
        return "box";
    return item.mesh;
}

bool DrawBatches::SeeThrough(const WorldDrawList::Item& item) {
    return item.sprite != nullptr || item.unlit || item.color.a < 1;
}

bool DrawBatches::CastsShadow(const WorldDrawList::Item& item) {
    return item.castsShadow && !SeeThrough(item) && item.mesh != "plane" && item.mesh != "quad";
}

std::vector<DrawBatches::Batch> DrawBatches::Group(
    const std::vector<const WorldDrawList::Item*>& items) {
    using Look = std::tuple<std::string, const void*, std::string>;
    std::vector<Batch> batches;
    std::map<Look, size_t> opaque;  // look -> index in batches
    std::vector<Batch> posed;
    std::vector<Batch> seeThrough;
    for (const WorldDrawList::Item* item : items) {
        std::string key = MeshKey(*item);
        if (SeeThrough(*item)) {
            seeThrough.push_back({std::move(key), {item}, true});
            continue;
        }
        if (item->jointPalette) {
            posed.push_back({std::move(key), {item}, false});
            continue;
        }
        Look look{key, item->texture.get(), item->textureName};
        auto [it, added] = opaque.try_emplace(look, batches.size());
        if (added)
            batches.push_back({std::move(key), {}, false});
        batches[it->second].items.push_back(item);
    }
    for (Batch& batch : posed) batches.push_back(std::move(batch));
    for (Batch& batch : seeThrough) batches.push_back(std::move(batch));
    return batches;
}
