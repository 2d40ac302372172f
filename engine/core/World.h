#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/HandlerArg.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSource.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/WalkOrder.h"

namespace engine {

/// The running engine: the scene graph, the frame loop, time, invokes,
/// sequences, messages and scene loading. One World exists at a time and is
/// reachable as World::Current(); tests make a fresh one per case.
///
/// Contents: objects (create, spawn, destroy, find) · the frame (Step) ·
/// messages · scenes · quit. The definitions live in files named after these parts:
/// World.cpp (the scene graph), WorldSpawn, WorldActivation, WorldFrame, WorldMessages
/// and WorldScenes.
class World {
  public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    static World& Current();
    static World* CurrentOrNull();

    // --- objects -----------------------------------------------------------

    /// A new active object under `parent` (or at the root, after the existing roots).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// A new object kept out of the scene, to be spawned from.
    SceneObject* CreateTemplate(std::string name);
    /// Deep-copies `source` with its children and components; references into the
    /// copied tree point at the copies. Goes under `parent` or at the root.
    SceneObject* Spawn(const SceneObject& source, SceneObject* parent = nullptr);
    SceneObject* Spawn(const SceneObject& source, Vector3 position, Quaternion rotation,
                       SceneObject* parent = nullptr);
    /// A component on no object (a download helper): it gets no callbacks, but has a
    /// handle, so its invokes run and references to it work; the caller owns it.
    std::unique_ptr<Component> CreateDetached(const TypeInfo& type);
    template <class T>
    std::unique_ptr<T> CreateDetached() {
        return std::unique_ptr<T>(static_cast<T*>(CreateDetached(TypeRegistry::Of<T>()).release()));
    }
    /// Removes `object` after `delay` seconds of game time, at the end of that frame.
    void Destroy(SceneObject* object, double delay = 0);

    /// The first object active in hierarchy, in scene order, named `name`; a name
    /// with '/' is a path from a root.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    /// An object by a '/'-separated path of names from a root, active or not.
    SceneObject* FindPath(std::string_view path) const;
    std::vector<SceneObject*> Roots() const;
    SceneObject* FindTemplate(std::string_view id) const;
    void AddTemplateId(std::string id, SceneObject* templateObject);
    /// The id `templateObject` was first registered under, if any.
    std::optional<std::string> TemplateIdOf(const SceneObject& templateObject) const;
    /// Every object in scene order (depth-first over the roots).
    void ForEachObject(const std::function<void(SceneObject&)>& visit,
                       bool includeInactive = true) const;
    template <class T>
    T* FindComponent() const;
    template <class T>
    std::vector<T*> FindComponents() const;

    /// While building (a scene load, a spawn) objects get no callbacks; the end
    /// of the build creates and enables them, behaviour by behaviour, in scene order.
    void BeginBuild();
    void EndBuild();

    // --- the frame ---------------------------------------------------------

    /// Runs one frame whose real-time step is `realDelta` seconds.
    void Step(double realDelta);
    long Frame() const { return frame; }
    double GameTime() const { return gameTime; }
    double RealTime() const { return realTime; }
    float DeltaTime() const { return delta; }
    float UnscaledDeltaTime() const { return unscaledDelta; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    int GuiPassesPerFrame() const { return guiPasses; }
    void SetGuiPassesPerFrame(int passes) { guiPasses = passes < 1 ? 1 : passes; }

    InvokeScheduler& Invokes() { return invokes; }
    SequenceScheduler& Sequences() { return sequences; }

    /// Runs `action` at frame step 2 of the next frame (control clicks from input).
    void QueueInput(std::function<void()> action);
    /// Frame step 3, once per fixed step of game time (the physics world installs it).
    void SetPhysicsStep(std::function<void(double fixedStep)> step) {
        physicsStep = std::move(step);
    }
    /// Frame step 10 (the window installs it).
    void SetRenderer(std::function<void()> render) { renderer = std::move(render); }
    /// Called at frame step 2 before queued input (input devices).
    void SetInputPoller(std::function<void()> poll) { inputPoller = std::move(poll); }

    // --- messages ----------------------------------------------------------

    /// Calls the "Name" handler of every component of `object` that has one, in
    /// component order, if `object` is active in hierarchy.
    void SendMessage(SceneObject* object, std::string_view message, const MessageArg& arg = {});

    /// Calls a handler by name on a component; throws std::invalid_argument for an
    /// unknown handler or a wrong argument.
    static void CallHandler(Component& target, std::string_view handler, const HandlerArg& arg);

    // --- scenes ------------------------------------------------------------

    void SetBuildList(std::vector<std::string> scenes) { buildList = std::move(scenes); }
    const std::vector<std::string>& BuildList() const { return buildList; }
    void SetSceneSource(SceneSource* source) { sceneSource = source; }
    /// Asks for a scene load at the end of this frame; the last request wins.
    void RequestScene(std::string name);
    void RequestScene(int buildIndex);
    /// Loads a scene now (runner start-up, tests); returns false when unknown or invalid.
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene; }
    int ActiveSceneIndex() const;
    /// Destroys every object of the scene now, with callbacks.
    void ClearScene();

    // --- quit --------------------------------------------------------------

    /// Ends the run at the end of this frame.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    /// Quit callbacks of every live component, then the quit hooks (the store write).
    void Quit();
    void AddQuitHook(std::function<void()> hook) { quitHooks.push_back(std::move(hook)); }
    bool HasQuit() const { return hasQuit; }

  private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;

    struct PendingDestroy {
        Handle object;
        double due;
    };

    /// The first object active in hierarchy, in scene order, that `match` accepts;
    /// inactive objects are skipped with their children.
    SceneObject* SearchScene(const std::function<bool(SceneObject&)>& match) const;
    SceneObject* SpawnCopy(const SceneObject& source, SceneObject* parent,
                           const std::optional<std::pair<Vector3, Quaternion>>& pose);
    /// Loads the scene asked for, then any that its load asked for; the result of the
    /// last load tried, none when nothing was asked for or nothing resolved.
    std::optional<bool> DrainSceneRequests();
    void LinkRoot(SceneObject* object);
    void UnlinkRoot(SceneObject* object);
    void Reparent(SceneObject& object, SceneObject* newParent, bool keepWorldPose);
    void UpdateActivation(SceneObject& root);
    void CollectActivationChanges(SceneObject& object, bool parentActive,
                                  std::vector<SceneObject*>& changed);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void AttachComponent(SceneObject& object, std::unique_ptr<Component> component);
    SceneObject* CopyTree(const SceneObject& source, SceneObject* parent,
                          std::vector<std::pair<Handle, Handle>>& map);
    void RemapReferences(SceneObject& copy, const std::vector<std::pair<Handle, Handle>>& map);
    void DestroyNow(SceneObject* object);
    void DeleteTree(SceneObject* object);
    void RunStarts();
    void RunWalk(uint32_t bit, void (Component::*callback)(), const char* name);
    /// Whether `c`'s object was active in hierarchy when the current walk began.
    bool ActiveAtWalkStart(const Component& c) const {
        return c.activationSerial != walkSerial || c.activeAtWalkStart;
    }
    void EndOfFrame();
    bool LoadScene(const std::string& name);
    std::optional<std::string> ResolveScene(const std::variant<std::string, int>& request);

    // Roots in order (an intrusive list, like children).
    SceneObject* firstRoot = nullptr;
    SceneObject* lastRoot = nullptr;
    std::vector<SceneObject*> templates;
    std::vector<std::pair<std::string, Handle>> templateIds;

    WalkOrder walkOrder;
    uint64_t walkSerial = 1;              // counts walks (and start passes) begun
    std::vector<Handle> startCandidates;  // made live before their first Start
    int building = 0;
    std::vector<Handle> builtObjects;

    long frame = 0;
    double gameTime = 0;
    double realTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float timeScale = 1;
    double physicsAccumulator = 0;
    int guiPasses = 2;

    InvokeScheduler invokes;
    SequenceScheduler sequences;
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<std::function<void()>> inputQueue;
    std::function<void(double)> physicsStep;
    std::function<void()> renderer;
    std::function<void()> inputPoller;

    std::vector<std::string> buildList;
    SceneSource* sceneSource = nullptr;
    std::string activeScene;
    std::optional<std::variant<std::string, int>> pendingScene;

    bool quitRequested = false;
    bool hasQuit = false;
    std::vector<std::function<void()>> quitHooks;

    // What the scene-wide finds found, kept until the scene changes: they walk the whole
    // scene, and the game asks the same ones every frame.
    void NoteSceneChange() { ++sceneChanges; }
    void ForgetFindsIfChanged() const;
    template <class T>
    const std::vector<void*>& FoundComponents() const;  // each a T*
    uint64_t sceneChanges = 0;
    mutable uint64_t findsAt = 0;
    mutable std::unordered_map<std::type_index, std::vector<void*>> foundComponents;
    mutable std::unordered_map<std::string, std::vector<SceneObject*>> foundTags;
};

template <class T>
T* World::FindComponent() const {
    const std::vector<void*>& found = FoundComponents<T>();
    return found.empty() ? nullptr : static_cast<T*>(found.front());
}

template <class T>
std::vector<T*> World::FindComponents() const {
    const std::vector<void*>& found = FoundComponents<T>();
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (void* c : found) typed.push_back(static_cast<T*>(c));
    return typed;
}

template <class T>
const std::vector<void*>& World::FoundComponents() const {
    ForgetFindsIfChanged();
    auto [entry, added] = foundComponents.try_emplace(std::type_index(typeid(T)));
    if (added) {
        ForEachObject(
            [&](SceneObject& o) {
                for (T* c : o.GetComponents<T>()) entry->second.push_back(c);
            },
            false);
    }
    return entry->second;
}

}  // namespace engine
