#pragma once

#include <optional>
#include <string>

namespace engine {

class World;

/// Where scene contents come from (the scene files). Loading is two-phase, so
/// a scene with an error never loads half-way: Prepare checks everything and
/// keeps the result; Build only makes objects.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    /// Reads and checks scene `name`; returns the error text when it cannot load.
    virtual std::optional<std::string> Prepare(const std::string& name) = 0;
    /// Makes the objects of the scene prepared last.
    virtual void Build(World& world) = 0;
};

}  // namespace engine
