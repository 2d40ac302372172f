// The kit's projectile: it flies along its forward, strikes the first solid
// past its owner once (even a thin wall at a speed that crosses it within
// one frame), sends "ApplyDamage" with its damage, explodes at the point and
// is gone; unspent, it goes at the end of its lifetime.

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "kit/weapons/Projectile.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

// Keeps every damage its object is sent.
class DamageTaker : public Behaviour {
  public:
    std::vector<int32_t> damage;
    void ApplyDamage(int32_t amount) { damage.push_back(amount); }
    static void Register() {
        TypeRegistry::Register<DamageTaker>("ProjectileTestDamageTaker")
            .Message("ApplyDamage", &DamageTaker::ApplyDamage);
    }
};

class ProjectileTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        DamageTaker::Register();
        PhysicsWorld::Install(*world);
        blast = world->CreateTemplate("Blast");
        shooter = world->CreateObject("Shooter");
        shooter->AddComponent<SphereCollider>()->SetRadius(1);  // the shell starts inside it
        shooter->AddComponent<DamageTaker>();
    }

    Projectile* Fire(float speed, float lifetime = 5) {
        SceneObject* shell = world->CreateObject("Shell");
        auto* projectile = shell->AddComponent<Projectile>();
        projectile->speed = speed;
        projectile->damage = 40;
        projectile->lifetime = lifetime;
        projectile->explosion.object = blast;
        projectile->owner = shooter;
        return projectile;
    }
    const std::vector<int32_t>& DamageOn(const SceneObject* object) {
        return object->GetComponent<DamageTaker>()->damage;
    }

    SceneObject* blast = nullptr;
    SceneObject* shooter = nullptr;
};

struct StrikeCase {
    const char* name;
    float speed;  // m/s; the wall is 0.1 m thick, 10 m ahead
};

const StrikeCase kStrikeCases[] = {
    {"Shell", 30},
    {"FasterThanTheWallIsThickPerFrame", 1200},
};

void PrintTo(const StrikeCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectileStrikeTest : public ProjectileTest,
                             public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(ProjectileStrikeTest, DamagesOnceExplodesAndIsGone) {
    SceneObject* wall = world->CreateObject("Wall");
    wall->GetTransform().SetPosition({0, 0, 10});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.1f});
    wall->AddComponent<DamageTaker>();
    SceneObject* beyond = world->CreateObject("Beyond");
    beyond->GetTransform().SetPosition({0, 0, 12});
    beyond->AddComponent<BoxCollider>()->SetSize({4, 4, 0.1f});
    beyond->AddComponent<DamageTaker>();

    ObjectRef shell = Fire(GetParam().speed)->Object();
    StepSeconds(*world, 1);
    EXPECT_EQ(DamageOn(wall), std::vector<int32_t>{40});
    EXPECT_TRUE(DamageOn(beyond).empty());
    EXPECT_TRUE(DamageOn(shooter).empty());
    EXPECT_FALSE(shell);
    SceneObject* explosion = world->Find("Blast");
    ASSERT_NE(explosion, nullptr);
    EXPECT_NEAR(explosion->GetTransform().Position().z, 9.95f, 1e-3f);
    EXPECT_NEAR(explosion->GetTransform().Position().x, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectileStrikeTest, ::testing::ValuesIn(kStrikeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, UnspentGoesAfterItsLifetimeWithoutExploding) {
    ObjectRef shell = Fire(30, 0.5f)->Object();
    StepSeconds(*world, 0.4);
    ASSERT_TRUE(shell);
    EXPECT_NEAR(shell->GetTransform().Position().z, 0.4f * 30, 0.6f);
    StepSeconds(*world, 0.2);
    EXPECT_FALSE(shell);
    EXPECT_EQ(world->Find("Blast"), nullptr);
}

}  // namespace
}  // namespace engine::test
