#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/core/EngineErrors.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/services/Trace.h"

namespace engine {
namespace {

World* current = nullptr;

template <class Fn>
void SafeCall(Component& c, Fn&& fn, const char* callback) {
    try {
        fn();
    } catch (...) {
        ReportCallbackError(std::current_exception(), c.Type().name, callback);
    }
}

SceneObject* SearchTree(SceneObject* first, const std::function<bool(SceneObject&)>& match) {
    for (SceneObject* o = first; o; o = o->NextSibling()) {
        if (!o->ActiveInHierarchy())
            continue;
        if (match(*o))
            return o;
        if (SceneObject* found = SearchTree(o->FirstChild(), match))
            return found;
    }
    return nullptr;
}

}  // namespace

World::World() {
    assert(!current && "only one World at a time");
    current = this;
    Time::frameDelta = 0;
}

World::~World() {
    ClearScene();
    sequences.StopAll();
    current = nullptr;
}

World& World::Current() {
    assert(current && "no World exists");
    return *current;
}

World* World::CurrentOrNull() {
    return current;
}

// --- objects ---------------------------------------------------------------

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto* object = new SceneObject(*this, std::move(name));
    object->inScene = true;
    if (building > 0)
        builtObjects.push_back(object->handle);
    if (parent) {
        parent->LinkChild(object);
    } else {
        LinkRoot(object);
    }
    MarkOrderDirty();
    UpdateActivation(*object);
    return object;
}

SceneObject* World::CreateTemplate(std::string name) {
    auto* object = new SceneObject(*this, std::move(name));
    object->isTemplate = true;
    templates.push_back(object);
    return object;
}

void World::AddTemplateId(std::string id, SceneObject* templateObject) {
    templateIds.emplace_back(std::move(id), templateObject->GetHandle());
}

SceneObject* World::FindTemplate(std::string_view id) const {
    for (const auto& [name, handle] : templateIds) {
        if (name == id)
            return static_cast<SceneObject*>(HandleTable::Instance().Get(handle));
    }
    return nullptr;
}

std::optional<std::string> World::TemplateIdOf(const SceneObject& templateObject) const {
    for (const auto& [id, handle] : templateIds) {
        if (handle == templateObject.GetHandle())
            return id;
    }
    return std::nullopt;
}

SceneObject* World::Spawn(const SceneObject& source, SceneObject* parent) {
    return SpawnCopy(source, parent, std::nullopt);
}

SceneObject* World::Spawn(const SceneObject& source, Vector3 position, Quaternion rotation,
                          SceneObject* parent) {
    return SpawnCopy(source, parent, std::pair{position, rotation});
}

SceneObject* World::SpawnCopy(const SceneObject& source, SceneObject* parent,
                              const std::optional<std::pair<Vector3, Quaternion>>& pose) {
    std::vector<std::pair<Handle, Handle>> map;
    BeginBuild();
    // Copied at the root, then moved: under `parent` inside the source's own tree
    // the copy would be among the children being copied.
    SceneObject* copy = CopyTree(source, nullptr, map);
    if (parent)
        Reparent(*copy, parent, false);
    RemapReferences(*copy, map);
    if (pose) {
        copy->GetTransform().SetRotation(pose->second);
        copy->GetTransform().Teleport(pose->first);
    }
    EndBuild();
    return copy;
}

SceneObject* World::CopyTree(const SceneObject& source, SceneObject* parent,
                             std::vector<std::pair<Handle, Handle>>& map) {
    SceneObject* copy = CreateObject(source.name, parent);
    copy->tag = source.tag;
    copy->layer = source.layer;
    const Transform& from = source.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    map.emplace_back(source.handle, copy->handle);
    if (!source.activeSelf)
        copy->SetActive(false);
    for (const auto& component : source.components) {
        const TypeInfo& type = component->Type();
        if (!type.clone) {
            ReportEngineError("spawn: " + type.name + " cannot be copied");
            continue;
        }
        std::unique_ptr<Component> clone = type.clone(*component);
        Component* raw = clone.get();
        AttachComponent(*copy, std::move(clone));
        map.emplace_back(component->handle, raw->handle);
    }
    for (SceneObject* child = source.firstChild; child; child = child->nextSibling) {
        CopyTree(*child, copy, map);
    }
    return copy;
}

namespace {

using HandleMap = std::vector<std::pair<Handle, Handle>>;

void Remap(Handle& handle, const HandleMap& map) {
    auto it = std::lower_bound(
        map.begin(), map.end(), handle.index,
        [](const auto& entry, uint32_t index) { return entry.first.index < index; });
    if (it != map.end() && it->first == handle)
        handle = it->second;
}

void RemapValue(void* value, const TypeDesc& type, const HandleMap& map) {
    switch (type.kind) {
        case FieldKind::Object:
            Remap(static_cast<ObjectRef*>(value)->handle, map);
            break;
        case FieldKind::Component:
            Remap(static_cast<Ref<Component>*>(value)->handle, map);
            break;
        case FieldKind::Template:
            Remap(static_cast<TemplateRef*>(value)->object.handle, map);
            break;
        case FieldKind::Binding:
            Remap(static_cast<Binding*>(value)->target, map);
            break;
        case FieldKind::List: {
            size_t n = type.listSize(value);
            for (size_t i = 0; i < n; ++i) RemapValue(type.listAt(value, i), *type.element, map);
            break;
        }
        case FieldKind::Struct:
            if (const StructInfo* info = TypeRegistry::FindStruct(type.cppType)) {
                for (const FieldInfo& f : info->fields) {
                    if (f.address)
                        RemapValue(f.address(value), *f.type, map);
                }
            }
            break;
        default:
            break;
    }
}

bool HoldsReferences(const TypeDesc& type) {
    switch (type.kind) {
        case FieldKind::Object:
        case FieldKind::Component:
        case FieldKind::Template:
        case FieldKind::Binding:
        case FieldKind::Struct:
            return true;
        case FieldKind::List:
            return HoldsReferences(*type.element);
        default:
            return false;
    }
}

}  // namespace

void World::RemapReferences(SceneObject& copy, const std::vector<std::pair<Handle, Handle>>& map) {
    HandleMap sorted = map;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        for (const auto& c : o.components) {
            const TypeInfo& type = c->Type();
            for (const FieldInfo& f : type.fields) {
                if (f.address && HoldsReferences(*f.type)) {
                    RemapValue(f.address(type.self(c.get())), *f.type, sorted);
                }
            }
        }
        for (SceneObject* child = o.firstChild; child; child = child->nextSibling) visit(*child);
    };
    visit(copy);
}

std::unique_ptr<Component> World::CreateDetached(const TypeInfo& type) {
    std::unique_ptr<Component> component = TypeRegistry::Create(type);
    component->handle = HandleTable::Instance().Add(component.get());
    return component;
}

void World::Destroy(SceneObject* object, double delay) {
    if (!object)
        return;
    for (const SceneObject* o = object; o; o = o->parent) {
        if (o->isTemplate)
            return;  // templates go with their scene
    }
    object->destroyPending = true;
    pendingDestroys.push_back({object->handle, gameTime + std::max(0.0, delay)});
}

SceneObject* World::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        SceneObject* found = FindPath(name);
        return found && found->activeInHierarchy ? found : nullptr;
    }
    return SearchScene([&](SceneObject& o) { return o.name == name; });
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    return SearchScene([&](SceneObject& o) { return o.tag == tag; });
}

SceneObject* World::SearchScene(const std::function<bool(SceneObject&)>& match) const {
    return SearchTree(firstRoot, match);
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    ForEachObject(
        [&](SceneObject& o) {
            if (o.tag == tag)
                found.push_back(&o);
        },
        false);
    return found;
}

SceneObject* World::FindPath(std::string_view path) const {
    return SceneObject::FindPathAmong(firstRoot, path);
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> roots;
    for (SceneObject* o = firstRoot; o; o = o->nextSibling) roots.push_back(o);
    return roots;
}

void World::ForEachObject(const std::function<void(SceneObject&)>& visit,
                          bool includeInactive) const {
    std::function<void(SceneObject*)> walk = [&](SceneObject* first) {
        for (SceneObject* o = first; o; o = o->nextSibling) {
            if (!includeInactive && !o->activeInHierarchy)
                continue;
            visit(*o);
            walk(o->firstChild);
        }
    };
    walk(firstRoot);
}

void World::LinkRoot(SceneObject* object) {
    object->parent = nullptr;
    object->prevSibling = lastRoot;
    object->nextSibling = nullptr;
    if (lastRoot) {
        lastRoot->nextSibling = object;
    } else {
        firstRoot = object;
    }
    lastRoot = object;
}

void World::UnlinkRoot(SceneObject* object) {
    if (object->prevSibling) {
        object->prevSibling->nextSibling = object->nextSibling;
    } else {
        firstRoot = object->nextSibling;
    }
    if (object->nextSibling) {
        object->nextSibling->prevSibling = object->prevSibling;
    } else {
        lastRoot = object->prevSibling;
    }
    object->prevSibling = object->nextSibling = nullptr;
}

void World::Reparent(SceneObject& object, SceneObject* newParent, bool keepWorldPose) {
    if (object.isTemplate || newParent == object.parent)
        return;
    if (newParent && (newParent == &object || newParent->IsDescendantOf(object))) {
        ReportEngineError("cannot parent " + object.name + " under its own descendant " +
                          newParent->name);
        return;
    }
    Transform& t = object.GetTransform();
    Vector3 position = t.Position();
    Quaternion rotation = t.Rotation();
    Vector3 scale = t.LossyScale();
    if (object.parent) {
        object.parent->UnlinkChild(&object);
    } else {
        UnlinkRoot(&object);
    }
    if (newParent) {
        newParent->LinkChild(&object);
    } else {
        LinkRoot(&object);
    }
    Transform::NoteChange();
    t.NoteParentChanged();
    if (keepWorldPose) {
        t.SetPosition(position);
        t.SetRotation(rotation);
        Vector3 parentScale = newParent ? newParent->GetTransform().LossyScale() : Vector3::One();
        auto div = [](float v, float s) { return s != 0 ? v / s : v; };
        t.SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y),
                         div(scale.z, parentScale.z)});
    }
    MarkOrderDirty();
    UpdateActivation(object);
}

// --- activation ------------------------------------------------------------

void World::CollectActivationChanges(SceneObject& object, bool parentActive,
                                     std::vector<SceneObject*>& changed) {
    bool now = object.activeSelf && parentActive && object.inScene && !object.isTemplate;
    if (now == object.activeInHierarchy)
        return;  // its subtree follows it, so unchanged too
    object.activeInHierarchy = now;
    changed.push_back(&object);
    for (SceneObject* child = object.firstChild; child; child = child->nextSibling) {
        CollectActivationChanges(*child, now, changed);
    }
}

void World::UpdateActivation(SceneObject& root) {
    bool parentActive = root.parent ? root.parent->activeInHierarchy : true;
    std::vector<SceneObject*> changed;
    CollectActivationChanges(root, parentActive, changed);
    if (changed.empty())
        return;
    MarkOrderDirty();
    if (building > 0)
        return;  // EndBuild delivers the callbacks
    bool activating = root.activeInHierarchy;
    for (SceneObject* object : changed) {
        for (size_t i = 0; i < object->components.size(); ++i) {
            // A callback may have switched the object back; its own change did the rest.
            if (object->activeInHierarchy != activating)
                break;
            Component& c = *object->components[i];
            if (activating) {
                Activate(c);
            } else {
                Deactivate(c);
            }
        }
    }
}

void World::Activate(Component& c) {
    if (!c.owner || !c.owner->activeInHierarchy || c.destroyed)
        return;
    if (!c.created) {
        c.created = true;
        SafeCall(
            c, [&] { c.OnCreated(); }, "created");
        if (!c.owner->activeInHierarchy)
            return;
    }
    if (c.enabled && !c.enabledNotified) {
        c.enabledNotified = true;
        c.live = true;
        if (!c.started)
            ++pendingStarts;
        SafeCall(
            c, [&] { c.OnEnabled(); }, "enabled");
    }
}

void World::Deactivate(Component& c) {
    if (c.enabledNotified) {
        c.enabledNotified = false;
        c.live = false;
        SafeCall(
            c, [&] { c.OnDisabled(); }, "disabled");
    }
    if (c.typeInfo && c.typeInfo->isBehaviour)
        static_cast<Behaviour&>(c).StopAllSequences();
}

void World::AttachComponent(SceneObject& object, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = &object;
    if (c->handle.IsNull())
        c->handle = HandleTable::Instance().Add(c);
    object.components.push_back(std::move(component));
    MarkOrderDirty();
    if (building > 0 && (builtObjects.empty() || !(builtObjects.back() == object.handle))) {
        builtObjects.push_back(object.handle);
    }
    if (building == 0 && object.activeInHierarchy)
        Activate(*c);
}

void World::BeginBuild() {
    ++building;
}

void World::EndBuild() {
    assert(building > 0);
    if (--building > 0)
        return;
    // Objects made during the build, in the order made (scene order for a load
    // or a spawn): creation then enable, component by component.
    std::vector<Handle> made;
    made.swap(builtObjects);
    for (Handle handle : made) {
        auto* object = static_cast<SceneObject*>(HandleTable::Instance().Get(handle));
        if (!object)
            continue;
        for (size_t i = 0; i < object->components.size(); ++i) {
            if (!object->activeInHierarchy)
                break;
            Activate(*object->components[i]);
        }
    }
}

// --- destruction -----------------------------------------------------------

void World::DestroyNow(SceneObject* object) {
    object->inScene = false;
    UpdateActivation(*object);
    std::function<void(SceneObject&)> destroyed = [&](SceneObject& o) {
        for (size_t i = 0; i < o.components.size(); ++i) {
            Component& c = *o.components[i];
            if (c.created && !c.destroyed) {
                c.destroyed = true;
                SafeCall(
                    c, [&] { c.OnDestroyed(); }, "destroyed");
            }
            if (c.typeInfo && c.typeInfo->isBehaviour)
                static_cast<Behaviour&>(c).StopAllSequences();
        }
        for (SceneObject* child = o.firstChild; child; child = child->nextSibling)
            destroyed(*child);
    };
    destroyed(*object);
    if (object->parent) {
        object->parent->UnlinkChild(object);
    } else {
        UnlinkRoot(object);
    }
    MarkOrderDirty();
    DeleteTree(object);
}

void World::DeleteTree(SceneObject* object) {
    while (SceneObject* child = object->firstChild) {
        object->UnlinkChild(child);
        DeleteTree(child);
    }
    delete object;
}

void World::ClearScene() {
    while (firstRoot) DestroyNow(firstRoot);
    for (SceneObject* t : templates) DeleteTree(t);
    templates.clear();
    templateIds.clear();
    pendingDestroys.clear();
    inputQueue.clear();
    MarkOrderDirty();
    // Effects: smoke and scorch marks of the old scene do not float into the next.
    ParticleSystem::Clear();
}

// --- the frame -------------------------------------------------------------

void World::RebuildOrder() {
    sceneOrder.clear();
    updateList.clear();
    lateList.clear();
    guiList.clear();
    std::function<void(SceneObject*)> walk = [&](SceneObject* first) {
        for (SceneObject* o = first; o; o = o->nextSibling) {
            if (!o->activeInHierarchy)
                continue;
            for (const auto& c : o->components) {
                Component* raw = c.get();
                sceneOrder.push_back(raw);
                uint32_t bits = raw->typeInfo ? raw->typeInfo->callbacks : 0;
                if (bits & kCallsUpdate)
                    updateList.push_back(raw);
                if (bits & kCallsLateUpdate)
                    lateList.push_back(raw);
                if (bits & kCallsGui)
                    guiList.push_back(raw);
            }
            walk(o->firstChild);
        }
    };
    walk(firstRoot);
    orderDirty = false;
}

void World::RunStarts() {
    while (pendingStarts > 0) {
        pendingStarts = 0;
        if (orderDirty)
            RebuildOrder();
        std::vector<Component*> order = sceneOrder;  // a Start may change the scene
        for (Component* c : order) {
            if (!c->live || c->started)
                continue;
            c->started = true;
            SafeCall(
                *c, [&] { c->Start(); }, "start");
        }
    }
}

void World::RunWalk(uint32_t bit, void (Component::*callback)(), const char* name) {
    if (orderDirty)
        RebuildOrder();
    const std::vector<Component*>& list = bit == kCallsUpdate       ? updateList
                                          : bit == kCallsLateUpdate ? lateList
                                                                    : guiList;
    // Changes during the walk (new objects) take effect from the next walk; the
    // list is only rebuilt between walks, and nothing is freed before the frame ends.
    const size_t count = list.size();
    Component* const* items = list.data();
    for (size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c->live || !c->started)
            continue;
        try {
            (c->*callback)();
        } catch (...) {
            ReportCallbackError(std::current_exception(), c->Type().name, name);
        }
    }
}

void World::QueueInput(std::function<void()> action) {
    inputQueue.push_back(std::move(action));
}

void World::Step(double realDelta) {
    // 1. time
    ++frame;
    unscaledDelta = static_cast<float>(realDelta);
    delta = unscaledDelta * timeScale;
    Time::frameDelta = delta;
    gameTime += delta;
    realTime += realDelta;
    Trace::SetClock(frame, gameTime);

    // 2. input
    if (inputPoller)
        inputPoller();
    Input::BeginFrame();
    std::vector<std::function<void()>> queued;
    queued.swap(inputQueue);
    for (auto& action : queued) {
        try {
            action();
        } catch (...) {
            ReportCallbackError(std::current_exception(), "input", "click");
        }
    }

    // 3. physics
    if (physicsStep) {
        physicsAccumulator += delta;
        while (physicsAccumulator >= Time::kFixedStep - Time::kSlack) {
            physicsAccumulator -= Time::kFixedStep;
            physicsStep(Time::kFixedStep);
        }
    }

    // 4.-9.
    RunStarts();
    RunWalk(kCallsUpdate, &Component::Update, "update");
    invokes.RunDue(frame, gameTime);
    sequences.RunDue(frame, gameTime, realTime);
    RunWalk(kCallsLateUpdate, &Component::LateUpdate, "late update");
    for (int pass = 0; pass < guiPasses; ++pass) RunWalk(kCallsGui, &Component::OnGui, "gui");
    // Effects only while a renderer draws them: headless runs skip this entirely.
    if (ParticleSystem::Wanted())
        ParticleSystem::Step(*this, delta);

    // 10. rendering
    if (renderer)
        renderer();

    // 11. end of frame
    EndOfFrame();
}

void World::EndOfFrame() {
    if (!pendingDestroys.empty()) {
        std::vector<PendingDestroy> due;
        std::erase_if(pendingDestroys, [&](const PendingDestroy& d) {
            if (d.due > gameTime + Time::kSlack)
                return false;
            due.push_back(d);
            return true;
        });
        for (const PendingDestroy& d : due) {
            if (auto* object = static_cast<SceneObject*>(HandleTable::Instance().Get(d.object))) {
                DestroyNow(object);
            }
        }
    }
    DrainSceneRequests();
}

// --- messages --------------------------------------------------------------

void World::SendMessage(SceneObject* object, std::string_view message, const MessageArg& arg) {
    if (!object || !object->activeInHierarchy)
        return;
    std::optional<uint32_t> id = TypeRegistry::FindMessageId(message);
    if (!id)
        return;
    struct Receiver {
        Component* component;
        const MessageHandler* handler;
    };
    // Receivers are fixed when the message is sent.
    Receiver fixed[16];
    std::vector<Receiver> more;
    size_t count = 0;
    for (const auto& c : object->components) {
        if (const MessageHandler* h = c->Type().FindMessage(*id)) {
            if (count < std::size(fixed)) {
                fixed[count++] = {c.get(), h};
            } else {
                more.push_back({c.get(), h});
            }
        }
    }
    auto deliver = [&](const Receiver& r) {
        try {
            (*r.handler)(*r.component, arg);
        } catch (...) {
            ReportCallbackError(std::current_exception(), r.component->Type().name,
                                "message " + std::string(message));
        }
    };
    for (size_t i = 0; i < count; ++i) deliver(fixed[i]);
    for (const Receiver& r : more) deliver(r);
}

void World::CallHandler(Component& target, std::string_view handler, const HandlerArg& arg) {
    const HandlerInfo* h = target.Type().FindHandler(handler);
    if (!h) {
        throw std::invalid_argument(target.Type().name + " has no handler \"" +
                                    std::string(handler) + "\"");
    }
    if (std::holds_alternative<std::monostate>(arg)) {
        if (!h->noArg) {
            throw std::invalid_argument(target.Type().name + "." + std::string(handler) +
                                        " needs a " + ArgKindName(h->argKind) + " argument");
        }
        h->noArg(target);
        return;
    }
    if (!h->withArg) {
        throw std::invalid_argument(target.Type().name + "." + std::string(handler) +
                                    " takes no argument");
    }
    h->withArg(target, arg);
}

// --- scenes ----------------------------------------------------------------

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
    if (orderDirty)
        RebuildOrder();
    std::vector<Component*> order = sceneOrder;
    for (Component* c : order) {
        if (c->live)
            SafeCall(
                *c, [&] { c->OnQuit(); }, "quit");
    }
    for (auto& hook : quitHooks) hook();
}

}  // namespace engine
