/*
 * Waits until the watched objects are gone or inactive and an optional bool flag has shown its
 * wanted value, then finishes once. Start checks the setup and resolves the flag into flagHolder
 * and flagInfo, or reports the problem and disables the watcher. LateUpdate polls both conditions,
 * and Finish stores the preference, hides objects and shows the panel. The flag is remembered once
 * seen, while the objects must all be down together in the frame that finishes.
 */
#include "kit/scene/ObjectivesWatcher.h"

#include <algorithm>
#include <variant>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/PrefStore.h"

bool ObjectivesWatcher::ObjectsDown() const {
    // all_of is true for an empty list, so a watcher with only a flag finishes on the flag alone.
    return std::all_of(objects.begin(), objects.end(), [](const engine::ObjectRef& ref) {
        const engine::SceneObject* object = ref.Get();
        return !object || !object->ActiveInHierarchy();
    });
}

engine::Component* ObjectivesWatcher::FlagComponent() const {
    const engine::SceneObject* object = flagObject.Get();
    const engine::TypeInfo* wanted = engine::TypeRegistry::Find(flagComponent);
    if (!object || !wanted)
        return nullptr;
    return object->GetComponent(*wanted);
}

// Returns an empty text when the flag can be read. The caller makes sure that flagObject resolves,
// as its name is used in a message below.
std::string ObjectivesWatcher::FlagProblem() const {
    const engine::TypeInfo* wanted = engine::TypeRegistry::Find(flagComponent);
    if (!wanted)
        return "flagComponent \"" + flagComponent + "\" is no registered component type";
    const engine::Component* component = FlagComponent();
    if (!component)
        return "\"" + flagObject->Name() + "\" has no " + flagComponent;
    const engine::FieldInfo* field = component->Type().FindField(flagField);
    // FlagShows reads the field as a bool without asking again, so it relies on this kind check.
    if (!field || field->type->kind != engine::FieldKind::Bool)
        return flagComponent + " has no bool field \"" + flagField + "\"";
    return {};
}

bool ObjectivesWatcher::FlagShows() const {
    // Null once the component is gone, which reads as the flag not showing.
    engine::Component* component = flagHolder.Get();
    if (!component || !flagInfo)
        return false;
    void* owner = component->Type().self(component);
    // A field with an address is read in place; one without is read through its getter, whose
    // variant must then hold a bool.
    const bool value = flagInfo->address ? *static_cast<const bool*>(flagInfo->address(owner))
                                         : std::get<bool>(flagInfo->get(owner));
    return value == flagValue;
}

void ObjectivesWatcher::Start() {
    std::string problem;
    // A null handle means that no flag object was set. A set one whose object is gone keeps its
    // handle but tests false as a reference, so the two cases stay apart.
    const bool noFlagObject = flagObject.handle.IsNull();
    if (noFlagObject && (!flagComponent.empty() || !flagField.empty()))
        problem = "a flag without flagObject";
    else if (noFlagObject && objects.empty())
        problem = "nothing to watch (no objects, no flagObject)";
    else if (flagObject)
        problem = FlagProblem();
    if (problem.empty()) {
        // Checked once here; each frame then only reads the field.
        if (flagObject) {
            engine::Component* component = FlagComponent();
            flagHolder = component;
            flagInfo = component->Type().FindField(flagField);
        }
        return;
    }
    engine::ReportEngineError("ObjectivesWatcher on \"" + Object()->Name() + "\": " + problem +
                              "; it watches nothing");
    SetEnabled(false);
}

void ObjectivesWatcher::LateUpdate() {
    if (done)
        return;
    // Remembered, so a flag that shows for a single polled frame counts even if it changes back
    // before the objects are down.
    if (flagObject && !flagSeen)
        flagSeen = FlagShows();
    // A flag object that is gone never shows its flag again: the watcher keeps waiting.
    const bool flagMet = flagSeen || flagObject.handle.IsNull();
    if (flagMet && ObjectsDown())
        Finish();
}

void ObjectivesWatcher::Finish() {
    // Set first, so LateUpdate does not finish a second time.
    done = true;
    // The stored value is only ever raised: with prefValue 3, a stored 1 becomes 3 and a stored 5
    // stays.
    if (!prefKey.empty() && engine::PrefStore::GetInt(prefKey) < prefValue)
        engine::PrefStore::SetInt(prefKey, prefValue);
    for (const engine::ObjectRef& ref : hideOnDone) {
        if (engine::SceneObject* object = ref.Get())
            object->SetActive(false);
    }
    // Comes after the hiding, so a panel that is also listed in hideOnDone ends up switched on.
    if (engine::SceneObject* shown = panel.Get())
        shown->SetActive(true);
}

void ObjectivesWatcher::Register() {
    using W = ObjectivesWatcher;
    engine::TypeRegistry::Register<W>("ObjectivesWatcher")
        .Field("objects", &W::objects)
        .Field("flagObject", &W::flagObject)
        .Field("flagComponent", &W::flagComponent)
        .Field("flagField", &W::flagField)
        .Field("flagValue", &W::flagValue)
        .Field("panel", &W::panel)
        .Field("hideOnDone", &W::hideOnDone)
        .Field("prefKey", &W::prefKey)
        .Field("prefValue", &W::prefValue)
        .Field("done", &W::done);
}
