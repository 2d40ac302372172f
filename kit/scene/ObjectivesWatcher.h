#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldType.h"
#include "engine/core/Ref.h"

namespace engine {
class Component;
}

/// Ends a scene's mission where no game behaviour does: once every object of `objects` is
/// gone or inactive in the hierarchy and, when `flagObject` is set, the bool field
/// `flagField` of its `flagComponent` has been seen holding `flagValue`, it switches `panel`
/// on, switches each of `hideOnDone` off, raises the stored int `prefKey` to at least
/// `prefValue` (a lower stored value only; never lowered) and sets `done`. It checks once per
/// frame, late, after the frame's movers, and ends once. A flag seen once counts, even if it
/// flips back later.
///
/// A watcher with nothing to watch, or a flag it cannot read (unknown component type, no such
/// component on the object, no such bool field), is a layout error: reported as an engine
/// error naming the object, and the watcher switches itself off.
class ObjectivesWatcher : public engine::Behaviour {
  public:
    std::vector<engine::ObjectRef> objects;
    engine::ObjectRef flagObject;
    /// A registered component type name ("CharterScript"); derived types count.
    std::string flagComponent;
    std::string flagField;
    bool flagValue = true;
    engine::ObjectRef panel;
    std::vector<engine::ObjectRef> hideOnDone;
    /// Empty: nothing is stored.
    std::string prefKey;
    int32_t prefValue = 0;
    bool done = false;

    /// True when every entry of `objects` is gone or inactive in the hierarchy.
    bool ObjectsDown() const;
    bool FlagSeen() const { return flagSeen; }

    void Start() override;
    void LateUpdate() override;

    static void Register();

  private:
    engine::Component* FlagComponent() const;
    /// The layout error of the flag settings, or empty.
    std::string FlagProblem() const;
    void Finish();

    bool flagSeen = false;
    engine::Ref<engine::Component> flagHolder;    // the flag's component, found at start
    const engine::FieldInfo* flagInfo = nullptr;  // its bool field
    /// The flag field reads `flagValue` now.
    bool FlagShows() const;
};
