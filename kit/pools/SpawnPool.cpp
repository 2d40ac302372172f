/*
 * Keeps one entry for each copy it made and flips it between handed out and waiting. Spawn drops
 * entries whose copy is gone, then reuses a waiting copy of the same template or makes a new one;
 * Despawn gives a copy back at once or through the DespawnAfter sequence. Entry pointers lead into
 * the vector and hold only until it changes, so an entry is looked up again after a sequence has
 * run.
 */
#include "kit/pools/SpawnPool.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

const std::string& SpawnPool::PoolName() const {
    if (!poolName.empty() || !Object())
        return poolName;
    return Object()->Name();
}

engine::SceneObject* SpawnPool::Spawn(const engine::SceneObject& prefab, engine::Vector3 position,
                                      engine::Quaternion rotation) {
    engine::SceneObject* holder = Object();
    if (!holder || holder->IsTemplate() || holder->IsDestroyPending())
        return nullptr;
    // Must come before the loop, which uses the resolved instance without a null check.
    DropGone();
    const engine::ObjectRef prefabRef(&prefab);
    for (Entry& entry : entries) {
        if (entry.spawned || !(entry.prefab == prefabRef))
            continue;
        engine::SceneObject* instance = entry.instance.Get();
        engine::Transform& transform = instance->GetTransform();
        // The pose is set while the copy is still off, so it is not switched on at its old place.
        transform.SetRotation(rotation);
        transform.Teleport(position);
        // Marked before the copy is switched on, so a Spawn made in reaction to that cannot hand
        // out the same copy twice.
        entry.spawned = true;
        instance->SetActive(true);
        return instance;
    }
    engine::SceneObject* instance = GetWorld().Spawn(prefab, position, rotation, holder);
    // The copy lands under the pool; its pose is meant in world space.
    instance->GetTransform().SetRotation(rotation);
    instance->GetTransform().Teleport(position);
    instance->SetActive(true);
    entries.push_back({engine::ObjectRef(instance), prefabRef, true, {}});
    return instance;
}

bool SpawnPool::Despawn(engine::SceneObject* instance, double delay) {
    Entry* entry = FindEntry(instance);
    if (!entry || !entry->spawned)
        return false;
    // Generation 0 means nothing is pending. Without the stop, a Despawn after 5 s followed by one
    // after 10 s would still give the copy back at 5.
    if (entry->pendingDespawn.generation != 0)
        StopSequence(entry->pendingDespawn);
    entry->pendingDespawn = {};
    // With the pool's object inactive, the delay is skipped and the copy goes back at once.
    if (delay <= 0 || !Object() || !Object()->ActiveInHierarchy()) {
        GiveBack(*entry);
        return true;
    }
    engine::SequenceId id = StartSequence(DespawnAfter(engine::ObjectRef(instance), delay));
    // The entry list may have grown while the sequence ran its first step.
    if (Entry* again = FindEntry(instance))
        again->pendingDespawn = id;
    return true;
}

engine::TimedSequence SpawnPool::DespawnAfter(engine::ObjectRef instance, double delay) {
    co_await engine::WaitSeconds(delay);
    // The copy may have been destroyed during the wait; the reference then resolves to null and no
    // entry is found.
    if (Entry* entry = FindEntry(instance.Get())) {
        // Cleared so that a later Despawn does not try to stop this sequence, which is about to
        // end.
        entry->pendingDespawn = {};
        if (entry->spawned)
            GiveBack(*entry);
    }
}

bool SpawnPool::IsSpawned(const engine::SceneObject* instance) const {
    const Entry* entry = FindEntry(instance);
    return entry && entry->spawned;
}

size_t SpawnPool::SpawnedCount() const {
    // Entries of destroyed copies can stay until the next Spawn, so the reference is tested as
    // well.
    return std::count_if(entries.begin(), entries.end(),
                         [](const Entry& e) { return e.spawned && e.instance; });
}

size_t SpawnPool::DespawnedCount() const {
    return std::count_if(entries.begin(), entries.end(),
                         [](const Entry& e) { return !e.spawned && e.instance; });
}

void SpawnPool::OnDestroyed() {
    entries.clear();
}

SpawnPool::Entry* SpawnPool::FindEntry(const engine::SceneObject* instance) {
    if (!instance)
        return nullptr;
    const engine::ObjectRef ref(instance);
    for (Entry& entry : entries) {
        if (entry.instance == ref)
            return &entry;
    }
    return nullptr;
}

const SpawnPool::Entry* SpawnPool::FindEntry(const engine::SceneObject* instance) const {
    return const_cast<SpawnPool*>(this)->FindEntry(instance);
}

void SpawnPool::GiveBack(Entry& entry) {
    // Cleared before the copy is switched off, so a Despawn made in reaction to that returns
    // false.
    entry.spawned = false;
    if (engine::SceneObject* instance = entry.instance.Get())
        instance->SetActive(false);
}

void SpawnPool::DropGone() {
    std::erase_if(entries,
                  [](const Entry& e) { return !e.instance || e.instance->IsDestroyPending(); });
}

void SpawnPool::Register() {
    engine::TypeRegistry::Register<SpawnPool>("SpawnPool").Field("poolName", &SpawnPool::poolName);
}
