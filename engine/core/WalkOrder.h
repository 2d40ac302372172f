#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/Handle.h"

namespace engine {

class Component;
class SceneObject;

/// The order of the frame's walks: the components of the scene with an update, a late
/// update or a GUI callback, each list in scene order (depth-first over the roots), kept up
/// to date by local edits instead of being rebuilt after every change.
///
/// Every object of the scene carries an order key that sorts as the depth-first order, with
/// gaps, so a subtree that enters or moves takes keys between its neighbours'. Objects that
/// enter or move, and components added, wait until Apply, at the start of a walk: a walk in
/// progress keeps the order it began with. Objects that leave the scene for good leave the
/// lists at once. The lists hold inactive objects too; a walk skips what is not live.
class WalkOrder {
  public:
    /// `root` entered the scene or moved with its subtree (a new object, a spawn, a new parent).
    void Placed(SceneObject& root);
    /// `component` was added to an object.
    void Attached(Component& component);
    /// `root` and its subtree are about to be deleted: their entries go now.
    void Removing(SceneObject& root);
    /// Brings the lists up to date with what was placed and attached since the last call.
    /// `firstRoot` is the scene's first root.
    void Apply(SceneObject* firstRoot);
    void Clear();

    const ComponentList& List(uint32_t callbackBit) const;

  private:
    static bool PlacesOnItsOwn(const SceneObject& object);
    void Unplace(SceneObject& root);
    void PlaceKeys(SceneObject& root, SceneObject* firstRoot);
    void Relabel(SceneObject* firstRoot);
    void Enter(Component& component);
    void Leave(Component& component);
    /// Calls `visit` with each list that `component`'s callbacks put it in.
    template <class Visit>
    void ForListsOf(const Component& component, Visit&& visit);

    ComponentList updates;
    ComponentList lateUpdates;
    ComponentList guis;
    std::vector<Handle> placed;    // objects, each with its subtree
    std::vector<Handle> attached;  // components
};

}  // namespace engine
