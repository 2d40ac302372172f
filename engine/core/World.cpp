// The World's lifetime and scene graph: making, finding, re-parenting and destroying objects.

#include "engine/core/World.h"

#include <cassert>

#include "engine/core/SafeCall.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {
namespace {

// Set by the constructor and cleared at the end of the destructor, so the two must pair up; the
// constructor asserts that it is null.
World* current = nullptr;

// Depth-first search in which a parent is tested before its children and a whole subtree before
// the next sibling. The search ends at the first match, which FindComponent relies on to keep the
// component its matcher stored.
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
    // Runs while `current` is still set, so destroy callbacks can reach this World through
    // Current().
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
    walkOrder.Placed(*object);
    NoteSceneChange();
    UpdateActivation(*object);
    return object;
}

SceneObject* World::CreateTemplate(std::string name) {
    auto* object = new SceneObject(*this, std::move(name));
    // The flag keeps the object inactive whatever its own switch says, and makes Destroy and
    // Reparent ignore it. The World deletes it in ClearScene.
    object->isTemplate = true;
    templates.push_back(object);
    return object;
}

void World::AddTemplateId(std::string id, SceneObject* templateObject) {
    templateIds.emplace_back(std::move(id), templateObject->GetHandle());
}

// Linear search in order of registration, so when an id was added twice the first entry wins.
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

// The handle is assigned here because a detached component does not pass through AttachComponent,
// which would otherwise do it.
std::unique_ptr<Component> World::CreateDetached(const TypeInfo& type) {
    std::unique_ptr<Component> component = TypeRegistry::Create(type);
    component->handle = HandleTable::Instance().Add(component.get());
    return component;
}

// Only queues the removal; the object stays in the scene, active as before, until EndOfFrame finds
// it due. Null is ignored.
void World::Destroy(SceneObject* object, double delay) {
    if (!object)
        return;
    for (const SceneObject* o = object; o; o = o->parent) {
        if (o->isTemplate)
            return;  // templates go with their scene
    }
    object->destroyPending = true;
    // A negative delay counts as zero. At game time 10, a delay of 0.5 gives a due time of 10.5.
    // Calling twice queues two entries, and EndOfFrame skips an entry whose handle no longer
    // resolves.
    pendingDestroys.push_back({object->handle, gameTime + std::max(0.0, delay)});
}

SceneObject* World::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        // FindPath also returns inactive objects, so the result is filtered here. If the path
        // leads to an inactive object, the answer is null and no other match is tried.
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
    ForgetFindsIfChanged();
    auto [entry, added] = foundTags.try_emplace(std::string(tag));
    if (added) {
        ForEachObject(
            [&](SceneObject& o) {
                if (o.tag == tag)
                    entry->second.push_back(&o);
            },
            false);
    }
    return entry->second;
}

void World::ForgetFindsIfChanged() const {
    if (findsAt == sceneChanges)
        return;
    foundComponents.clear();
    foundTags.clear();
    findsAt = sceneChanges;
}

SceneObject* World::FindPath(std::string_view path) const {
    return SceneObject::FindPathAmong(firstRoot, path);
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> roots;
    for (SceneObject* o = firstRoot; o; o = o->nextSibling) roots.push_back(o);
    return roots;
}

// The next sibling is read only after the visit and the walk below it, so `visit` must not delete
// or move the object it is given.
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

// Appends at the end. The object must already be out of any other list, since its old links are
// overwritten without being repaired.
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

// When a neighbour is missing, the object was first or last, so the list's own end pointer moves
// instead. Callers must relink or delete the object afterwards.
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
    walkOrder.Placed(object);
    NoteSceneChange();
    UpdateActivation(object);
}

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
    walkOrder.Removing(*object);
    NoteSceneChange();
    if (object->parent) {
        object->parent->UnlinkChild(object);
    } else {
        UnlinkRoot(object);
    }
    DeleteTree(object);
}

// Deletes children before their parent and sends no callbacks. ClearScene uses it directly for
// templates, which are kept inactive.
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
    walkOrder.Clear();
    startCandidates.clear();
    // Effects: smoke and scorch marks of the old scene do not float into the next.
    ParticleSystem::Clear();
}

}  // namespace engine
