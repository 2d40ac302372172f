#include "engine/data/SceneNameIndex.h"

namespace engine {

SceneNameIndex::SceneNameIndex(const SceneDescription& scene) : roots(scene.objects) {
    for (const TemplateDescription& t : scene.templates) templates.try_emplace(t.id, &t);
}

const SceneNameIndex::ByName& SceneNameIndex::NamesOf(std::span<const ObjectDescription> level) {
    auto [entry, added] = levels.try_emplace(level.data());
    if (added) {
        for (const ObjectDescription& o : level) entry->second[o.name].push_back(&o);
    }
    return entry->second;
}

const ObjectDescription* SceneNameIndex::FindPath(std::span<const ObjectDescription> level,
                                                  std::string_view path) {
    if (level.empty())
        return nullptr;
    const size_t slash = path.find('/');
    const ByName& names = NamesOf(level);
    auto found = names.find(path.substr(0, slash));
    if (found == names.end())
        return nullptr;
    for (const ObjectDescription* o : found->second) {
        if (slash == std::string_view::npos)
            return o;
        if (const ObjectDescription* below = FindPath(o->children, path.substr(slash + 1)))
            return below;
    }
    return nullptr;
}

const TemplateDescription* SceneNameIndex::FindTemplate(std::string_view id) const {
    auto found = templates.find(id);
    return found == templates.end() ? nullptr : found->second;
}

}  // namespace engine
