// Scene requests and loading, and quitting.

#include "engine/core/World.h"

#include "engine/core/SafeCall.h"
#include "engine/services/Trace.h"

namespace engine {

void World::RequestScene(std::string name) {
    pendingScene = std::move(name);
}
void World::RequestScene(int buildIndex) {
    pendingScene = buildIndex;
}

int World::ActiveSceneIndex() const {
    auto it = std::find(buildList.begin(), buildList.end(), activeScene);
    return it == buildList.end() ? -1 : static_cast<int>(it - buildList.begin());
}

std::optional<std::string> World::ResolveScene(const std::variant<std::string, int>& request) {
    if (const int* index = std::get_if<int>(&request)) {
        if (*index >= 0 && *index < static_cast<int>(buildList.size()))
            return buildList[*index];
        ReportEngineError("scene build index " + std::to_string(*index) +
                          " is not in the build list");
        return std::nullopt;
    }
    const std::string& name = std::get<std::string>(request);
    if (std::find(buildList.begin(), buildList.end(), name) != buildList.end())
        return name;
    ReportEngineError("scene \"" + name + "\" is not in the build list");
    return std::nullopt;
}

bool World::LoadSceneNow(const std::string& name) {
    auto resolved = ResolveScene(name);
    if (!resolved)
        return false;
    bool loaded = LoadScene(*resolved);
    if (std::optional<bool> last = DrainSceneRequests())
        loaded = *last;
    return loaded;
}

std::optional<bool> World::DrainSceneRequests() {
    std::optional<bool> last;
    while (pendingScene) {
        auto request = *pendingScene;
        pendingScene.reset();
        if (auto name = ResolveScene(request))
            last = LoadScene(*name);
    }
    return last;
}

bool World::LoadScene(const std::string& name) {
    if (!sceneSource) {
        ReportEngineError("scene \"" + name + "\" cannot load: no scene source");
        return false;
    }
    if (auto error = sceneSource->Prepare(name)) {
        ReportEngineError("scene \"" + name + "\" cannot load: " + *error);
        return false;
    }
    ClearScene();
    activeScene = name;
    Trace::Record("scene", {{"name", name}, {"index", ActiveSceneIndex()}});
    BeginBuild();
    sceneSource->Build(*this);
    EndBuild();
    return true;
}

// --- quit ------------------------------------------------------------------

void World::Quit() {
    if (hasQuit)
        return;
    hasQuit = true;
    std::vector<Component*> order;
    ForEachObject(
        [&](SceneObject& o) {
            for (const auto& c : o.Components()) order.push_back(c.get());
        },
        false);
    for (Component* c : order) {
        if (c->live)
            SafeCall(
                *c, [&] { c->OnQuit(); }, "quit");
    }
    for (auto& hook : quitHooks) hook();
}

}  // namespace engine
