#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

/// A named pool of reusable copies of templates (effects, debris). Spawned copies sit
/// under the pool's object; a despawned copy is switched off and handed out again by
/// the next Spawn of the same template. The pool is found by name through PoolManager.
class SpawnPool : public engine::Behaviour {
  public:
    /// The name PoolManager finds the pool by; empty means the object's name.
    std::string poolName;

    /// The name this pool answers to.
    const std::string& PoolName() const;

    /// A copy of `prefab` placed at `position` with `rotation` (world space) and switched
    /// on: a despawned copy of the same template when there is one, else a new copy.
    /// Null when the pool's object is not in a scene that can hold it.
    engine::SceneObject* Spawn(const engine::SceneObject& prefab, engine::Vector3 position,
                               engine::Quaternion rotation);
    /// Gives `instance` back `delay` seconds of game time from now (0: at once). An object
    /// this pool did not hand out, or one already given back, is left alone (false).
    /// A later Despawn of the same instance replaces an earlier pending one.
    bool Despawn(engine::SceneObject* instance, double delay = 0);

    /// `instance` was handed out by this pool and is not given back yet.
    bool IsSpawned(const engine::SceneObject* instance) const;
    /// Copies handed out and not given back.
    size_t SpawnedCount() const;
    /// Copies waiting in the pool to be handed out again.
    size_t DespawnedCount() const;

    void OnDestroyed() override;
    static void Register();

  private:
    struct Entry {
        engine::ObjectRef instance;
        engine::ObjectRef prefab;
        bool spawned = false;
        engine::SequenceId pendingDespawn;
    };

    Entry* FindEntry(const engine::SceneObject* instance);
    const Entry* FindEntry(const engine::SceneObject* instance) const;
    void GiveBack(Entry& entry);
    engine::TimedSequence DespawnAfter(engine::ObjectRef instance, double delay);
    /// Forgets copies destroyed by someone else.
    void DropGone();

    std::vector<Entry> entries;
};
