// Activation: which components become live or stop being live as objects switch on and off,
// and the builds (scene loads, spawns) that defer it to their end.

#include "engine/core/World.h"

#include "engine/core/SafeCall.h"

namespace engine {

void World::CollectActivationChanges(SceneObject& object, bool parentActive,
                                     std::vector<SceneObject*>& changed) {
    bool now = object.activeSelf && parentActive && object.inScene && !object.isTemplate;
    if (now == object.activeInHierarchy)
        return;  // its subtree follows it, so unchanged too
    object.activeInHierarchy = now;
    changed.push_back(&object);
    // A walk in progress goes by what was active when it began.
    for (const auto& c : object.components) {
        if (c->activationSerial != walkSerial) {
            c->activationSerial = walkSerial;
            c->activeAtWalkStart = !now;
        }
    }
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
    NoteSceneChange();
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
            startCandidates.push_back(c.handle);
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
    c->indexInObject = static_cast<uint32_t>(object.components.size());
    object.components.push_back(std::move(component));
    walkOrder.Attached(*c);
    NoteSceneChange();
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

}  // namespace engine
