#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/SceneDescription.h"

namespace engine {

/// Finds objects and templates of a scene description by name, for its references. Each
/// list of siblings is indexed by name the first time a path passes through it, so a whole
/// file's references cost in proportion to their path lengths, not to the file's size.
/// Holds pointers into the description, which must outlive it and not change.
class SceneNameIndex {
  public:
    explicit SceneNameIndex(const SceneDescription& scene);

    /// The object at `path` ("A/B") below `level`: where names repeat, the first match
    /// along the whole path wins (a later sibling is tried when an earlier one's subtree
    /// lacks the rest), as the world finds objects. Null when none.
    const ObjectDescription* FindPath(std::span<const ObjectDescription> level,
                                      std::string_view path);
    /// The scene's root objects (its "objects").
    std::span<const ObjectDescription> Roots() const { return roots; }
    /// The template of `id`, the first where ids repeat, or null.
    const TemplateDescription* FindTemplate(std::string_view id) const;

  private:
    using ByName = std::unordered_map<std::string_view, std::vector<const ObjectDescription*>>;

    const ByName& NamesOf(std::span<const ObjectDescription> level);

    std::span<const ObjectDescription> roots;
    std::unordered_map<std::string_view, const TemplateDescription*> templates;
    std::unordered_map<const ObjectDescription*, ByName> levels;  // by a level's first object
};

}  // namespace engine
