// Spawn pools: copies handed out at a pose, given back after a delay and handed out
// again; pools found by name and going with their scene.

#include "kit/pools/SpawnPool.h"

#include "kit/pools/PoolManager.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

class SpawnPoolTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        spark = world->CreateTemplate("Spark");
        smoke = world->CreateTemplate("Smoke");
        pool = &PoolManager::Get("hits");
        Step(*world);
    }

    SceneObject* spark = nullptr;
    SceneObject* smoke = nullptr;
    SpawnPool* pool = nullptr;
};

TEST_F(SpawnPoolTest, SpawnPlacesAnActiveCopyAtTheWorldPoseAndReusesGivenBackCopies) {
    // A pool moved away from the origin must not shift what it spawns.
    pool->Object()->GetTransform().SetPosition({100, 0, 0});
    const Quaternion turn = Quaternion::AngleAxis(90, Vector3::Up());
    SceneObject* first = pool->Spawn(*spark, {1, 2, 3}, turn);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_FALSE(first->IsTemplate());
    EXPECT_EQ(first->Name(), "Spark");
    EXPECT_LT(Vector3::Distance(first->GetTransform().Position(), {1, 2, 3}), 1e-5f);
    const Vector3 forward = first->GetTransform().Forward();
    EXPECT_LT(Vector3::Distance(forward, turn * Vector3::Forward()), 1e-5f);

    SceneObject* second = pool->Spawn(*spark, {0, 0, 0}, Quaternion::Identity());
    EXPECT_NE(second, first);  // the first is still out
    EXPECT_EQ(pool->SpawnedCount(), 2u);

    EXPECT_TRUE(pool->Despawn(first));
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(pool->IsSpawned(first));
    EXPECT_EQ(pool->DespawnedCount(), 1u);

    // Another template gets its own copy; the same template gets the given-back one.
    SceneObject* other = pool->Spawn(*smoke, {0, 0, 0}, Quaternion::Identity());
    EXPECT_NE(other, first);
    SceneObject* again = pool->Spawn(*spark, {5, 0, 0}, Quaternion::Identity());
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_LT(Vector3::Distance(again->GetTransform().Position(), {5, 0, 0}), 1e-5f);
    EXPECT_EQ(pool->SpawnedCount(), 3u);
    EXPECT_EQ(EngineErrorCount(), 0u);
}

TEST_F(SpawnPoolTest, ADelayedDespawnHappensAfterThatMuchGameTime) {
    SceneObject* copy = pool->Spawn(*spark, {}, Quaternion::Identity());
    ASSERT_TRUE(pool->Despawn(copy, 4));
    Step(*world, 239);
    EXPECT_TRUE(pool->IsSpawned(copy));
    EXPECT_TRUE(copy->ActiveSelf());
    Step(*world, 1);
    EXPECT_FALSE(pool->IsSpawned(copy));
    EXPECT_FALSE(copy->ActiveSelf());

    // Game time: stopped time holds the despawn back.
    SceneObject* held = pool->Spawn(*spark, {}, Quaternion::Identity());
    ASSERT_TRUE(pool->Despawn(held, 1));
    world->SetTimeScale(0);
    Step(*world, 120);
    EXPECT_TRUE(pool->IsSpawned(held));
    world->SetTimeScale(1);
    Step(*world, 60);
    EXPECT_FALSE(pool->IsSpawned(held));
}

TEST_F(SpawnPoolTest, ALaterDespawnReplacesAPendingOne) {
    SceneObject* copy = pool->Spawn(*spark, {}, Quaternion::Identity());
    ASSERT_TRUE(pool->Despawn(copy, 1));
    ASSERT_TRUE(pool->Despawn(copy, 3));
    Step(*world, 120);
    EXPECT_TRUE(pool->IsSpawned(copy));
    Step(*world, 60);
    EXPECT_FALSE(pool->IsSpawned(copy));
}

TEST_F(SpawnPoolTest, ForeignOrGivenBackObjectsAreLeftAlone) {
    SceneObject* stranger = world->CreateObject("Stranger");
    EXPECT_FALSE(pool->Despawn(stranger));
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_FALSE(pool->Despawn(nullptr));

    SceneObject* copy = pool->Spawn(*spark, {}, Quaternion::Identity());
    ASSERT_TRUE(pool->Despawn(copy));
    EXPECT_FALSE(pool->Despawn(copy, 2));
    // A copy destroyed by someone else is forgotten, not handed out again.
    SceneObject* lost = pool->Spawn(*spark, {}, Quaternion::Identity());
    EXPECT_EQ(lost, copy);
    world->Destroy(lost);
    Step(*world);
    EXPECT_EQ(pool->SpawnedCount(), 0u);
    SceneObject* fresh = pool->Spawn(*spark, {}, Quaternion::Identity());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(pool->IsSpawned(fresh));
    EXPECT_EQ(pool->SpawnedCount(), 1u);
}

TEST_F(SpawnPoolTest, PoolsAreFoundByNameAndGoWithTheirObject) {
    EXPECT_EQ(PoolManager::Find("hits"), pool);
    EXPECT_EQ(&PoolManager::Get("hits"), pool);  // not made twice
    EXPECT_EQ(PoolManager::Find("debris"), nullptr);

    // A placed pool answers to its poolName, or to its object's name when that is empty.
    SceneObject* placed = world->CreateObject("DebrisPool");
    auto* named = placed->AddComponent<SpawnPool>();
    named->poolName = "debris";
    auto* byObject = world->CreateObject("sparks")->AddComponent<SpawnPool>();
    EXPECT_EQ(PoolManager::Find("debris"), named);
    EXPECT_EQ(PoolManager::Find("sparks"), byObject);
    EXPECT_EQ(PoolManager::Find("DebrisPool"), nullptr);

    placed->SetActive(false);
    EXPECT_EQ(PoolManager::Find("debris"), nullptr);

    const ObjectRef copy(pool->Spawn(*spark, {}, Quaternion::Identity()));
    world->Destroy(pool->Object());
    Step(*world);
    EXPECT_EQ(PoolManager::Find("hits"), nullptr);
    EXPECT_FALSE(copy);  // the copies sat under the pool
    SpawnPool& remade = PoolManager::Get("hits");
    EXPECT_NE(remade.Object(), nullptr);
    EXPECT_EQ(PoolManager::Find("hits"), &remade);
}

}  // namespace
}  // namespace engine::test
