// The pooled impact effect: placed where the bullet struck, up axis along the hit
// direction, back in the pool "hits" 4 s later whatever DestroyAfter holds.

#include "game/combat/HitEffect_Drulani.h"

#include <any>

#include "kit/character/HitRecord.h"
#include "kit/pools/PoolManager.h"
#include "kit/pools/SpawnPool.h"
#include "tests/game/combat/DamageTestWorld.h"

namespace combat_test {
namespace {

class HealthHitEffectTest : public DamageTestWorld {
  protected:
    void SetUp() override {
        DamageTestWorld::SetUp();
        // The template has the same name as its copies, but the search in Sparks doesn't return
        // it: with no effect set the list is empty.
        spark = world->CreateTemplate("Spark");
        target = Make("Wall");
        effect = target->AddComponent<HitEffect_Drulani>();
        effect->Effect.object = spark;
        // Lets the component start before the first hit arrives.
        Frames(1);
    }

    void Hit(engine::Vector3 point, engine::Vector3 direction) {
        HitRecord hit;
        hit.point = point;
        hit.direction = direction;
        hit.damage = 25;
        // The receiver gets the record out of a std::any, so the type wrapped here has to be
        // HitRecord itself.
        world->SendMessage(target, "OnHit", std::any(hit));
    }

    /// The copies of "Spark" the pool has handed out and not taken back.
    std::vector<engine::SceneObject*> Sparks() const {
        // The false below leaves inactive objects out. Copies back in the pool still exist but are
        // inactive, so they aren't counted.
        std::vector<engine::SceneObject*> found;
        world->ForEachObject(
            [&](engine::SceneObject& o) {
                if (o.Name() == "Spark")
                    found.push_back(&o);
            },
            false);
        return found;
    }

    engine::SceneObject* spark = nullptr;
    engine::SceneObject* target = nullptr;
    HitEffect_Drulani* effect = nullptr;
};

TEST_F(HealthHitEffectTest, TheEffectSitsAtTheHitWithItsUpAxisAlongTheDirection) {
    struct Case {
        engine::Vector3 direction;
        engine::Vector3 up;
    };
    // The length of the direction must not matter: (0,0,-2) gives (0,0,-1), and (1,1,0) is divided
    // by the square root of 2. Straight down is the half turn, where the rotation axis is not
    // unique.
    const Case cases[] = {
        {{1, 0, 0}, {1, 0, 0}},
        {{0, 0, -2}, {0, 0, -1}},
        {{0, 1, 0}, {0, 1, 0}},
        {{0, -1, 0}, {0, -1, 0}},
        {{0, 0, 0}, {0, 1, 0}},  // no direction: as spawned
        {{1, 1, 0}, {0.70710678f, 0.70710678f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        Hit({1, 2, 3}, c.direction);
        std::vector<engine::SceneObject*> live = Sparks();
        ASSERT_EQ(live.size(), 1u);
        const engine::Transform& pose = live[0]->GetTransform();
        EXPECT_LT(engine::Vector3::Distance(pose.Position(), {1, 2, 3}), 1e-5f);
        EXPECT_LT(engine::Vector3::Distance(pose.Up(), c.up), 1e-5f);
        // Looked up after the hit, because the pool doesn't exist until something is spawned.
        SpawnPool* pool = PoolManager::Find("hits");
        ASSERT_NE(pool, nullptr);
        EXPECT_TRUE(pool->IsSpawned(live[0]));
        // Returning the copy keeps the next case at one live spark. It also means a reused copy
        // may still be turned from the last case: the row without direction follows straight down
        // and must come out upright again.
        ASSERT_TRUE(pool->Despawn(live[0]));
    }
}

TEST_F(HealthHitEffectTest, TheEffectGoesBackToThePoolAfter4sWhateverDestroyAfterSays) {
    // Values on both sides of 4 s, so neither a shorter nor a longer setting can slip through.
    for (float destroyAfter : {0.5f, 5.0f, 10.0f}) {
        SCOPED_TRACE(destroyAfter);
        effect->SetDestroyAfter(destroyAfter);
        Hit({0, 0, 0}, {0, 1, 0});
        std::vector<engine::SceneObject*> live = Sparks();
        ASSERT_EQ(live.size(), 1u);
        // A reference instead of the raw pointer: if the copy were destroyed and not pooled, the
        // check below would fail cleanly and not read a dead object.
        const engine::ObjectRef copy(live[0]);
        // At 60 frames a second 239 frames are just short of 4 s, and the next one completes it.
        Frames(239);
        EXPECT_TRUE(copy->ActiveSelf());
        Frames(1);
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_FALSE(PoolManager::Find("hits")->IsSpawned(copy.Get()));
    }
    // The same copy served every hit.
    EXPECT_EQ(PoolManager::Find("hits")->DespawnedCount(), 1u);
}

TEST_F(HealthHitEffectTest, OverlappingHitsEachGetTheirOwnCopy) {
    Hit({0, 0, 0}, {0, 1, 0});
    Frames(60);
    Hit({5, 0, 0}, {0, 1, 0});
    EXPECT_EQ(Sparks().size(), 2u);
    // Frame 240 counted from the first hit, but only 180 from the second, whose copy lasts until
    // frame 300.
    Frames(180);
    EXPECT_EQ(Sparks().size(), 1u);  // the first went at its 4 s
    Frames(60);
    EXPECT_EQ(Sparks().size(), 0u);
}

TEST_F(HealthHitEffectTest, NoEffectSpawnsNothing) {
    effect->Effect = {};
    Hit({0, 0, 0}, {0, 1, 0});
    // The pool isn't even created when there is nothing to spawn.
    EXPECT_EQ(PoolManager::Find("hits"), nullptr);
    EXPECT_TRUE(Sparks().empty());
}

TEST_F(HealthHitEffectTest, DestroyAfterIsKeptAtZeroOrAbove) {
    EXPECT_EQ(effect->DestroyAfter(), 5.0f);
    const engine::TypeInfo& type = effect->Type();
    const engine::FieldInfo* field = type.FindField("DestroyAfter");
    ASSERT_NE(field, nullptr);
    // Written through the type's field entry, not the setter, so the lower limit is shown to hold
    // on that path too: -3 becomes 0.
    field->set(type.self(effect), engine::FieldScalar(-3.0f));
    EXPECT_EQ(effect->DestroyAfter(), 0.0f);
    field->set(type.self(effect), engine::FieldScalar(2.5f));
    EXPECT_EQ(std::get<float>(field->get(type.self(effect))), 2.5f);
}

}  // namespace
}  // namespace combat_test
