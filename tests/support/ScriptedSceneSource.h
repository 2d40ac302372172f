#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/SceneSource.h"

namespace engine::test {

/// Scenes made by code: each name builds its objects with World::CreateObject
/// and AddComponent (the world is in a build while it runs).
class ScriptedSceneSource : public SceneSource {
  public:
    using Builder = std::function<void(World&)>;

    void Add(std::string name, Builder build) { scenes[std::move(name)] = std::move(build); }

    std::optional<std::string> Prepare(const std::string& name) override {
        auto it = scenes.find(name);
        if (it == scenes.end())
            return "no scripted scene named \"" + name + "\"";
        prepared = it->second;
        return std::nullopt;
    }
    void Build(World& world) override { prepared(world); }

  private:
    std::map<std::string, Builder> scenes;
    Builder prepared;
};

}  // namespace engine::test
