/*
 * Finds pools by scanning the current world at each call, so no kept pointer can outlive its
 * scene; Get makes the pool when the scan finds none.
 */
#include "kit/pools/PoolManager.h"

#include <string>

#include "engine/core/World.h"
#include "kit/pools/SpawnPool.h"

SpawnPool* PoolManager::Find(std::string_view name) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world)
        return nullptr;
    for (SpawnPool* pool : world->FindComponents<SpawnPool>()) {
        if (pool->IsLive() && pool->PoolName() == name)
            return pool;
    }
    return nullptr;
}

SpawnPool& PoolManager::Get(std::string_view name) {
    if (SpawnPool* found = Find(name))
        return *found;
    engine::SceneObject* holder = engine::World::Current().CreateObject(std::string(name));
    auto* pool = holder->AddComponent<SpawnPool>();
    // Named explicitly, so later lookups still match if the object is renamed.
    pool->poolName = std::string(name);
    return *pool;
}
