// The kit's AI in a fight: how it becomes aware (sight needs a clear ray,
// notice does not, a hurt friend alerts those near by on its layer), the
// stand distances it keeps, and its gun fire at the gun's rate with its hit
// chance, held at the pause gate and once it is dead.

#include <string>

#include "tests/kit/character/AIFightScene.h"

namespace engine::test {
namespace {

struct SightCase {
    const char* name;
    float distance;  // of the player, along +x
    bool wall;       // halfway between them
    bool aware;
};

const SightCase kSightCases[] = {
    {"SeenWithAClearRay", 20, false, true},
    {"HiddenBehindAWall", 20, true, false},
    {"NoticedBehindAWall", 8, true, true},
    {"BeyondSightAndNotice", 30, false, false},
};

void PrintTo(const SightCase& c, std::ostream* os) {
    *os << c.name;
}

class AISightTest : public AIFightTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(AISightTest, BecomesAware) {
    const SightCase& c = GetParam();
    MakePlayer({c.distance, 0, 0});
    if (c.wall)
        Wall(c.distance / 2);
    AIController* ai = MakeSoldier("Soldier", {});
    Step(*world, 3);
    EXPECT_EQ(ai->IsAware(), c.aware);
}

INSTANTIATE_TEST_SUITE_P(Cases, AISightTest, ::testing::ValuesIn(kSightCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FriendCase {
    const char* name;
    float friendDistance;
    int friendLayer;  // the hurt one is on layer 8
    bool alerted;
};

const FriendCase kFriendCases[] = {
    {"NearFriendOnItsLayer", 8, 8, true},
    {"FriendBeyondItsHearing", 12, 8, false},
    {"NearOneOnAnotherLayer", 8, 3, false},
};

void PrintTo(const FriendCase& c, std::ostream* os) {
    *os << c.name;
}

class AIFriendTest : public AIFightTest, public ::testing::WithParamInterface<FriendCase> {};

TEST_P(AIFriendTest, HurtFriendAlerts) {
    const FriendCase& c = GetParam();
    MakePlayer({0, 0, 200});  // far out of sight and notice of both
    AIController* hurt = MakeSoldier("Hurt", {});
    hurt->Object()->SetLayer(8);
    AIController* other = MakeSoldier("Friend", {c.friendDistance, 0, 0});
    other->Object()->SetLayer(c.friendLayer);
    Step(*world);
    ASSERT_FALSE(hurt->IsAware());

    world->SendMessage(hurt->Object(), "OnHit", HitRecord{});
    EXPECT_TRUE(hurt->IsHurt());
    EXPECT_TRUE(hurt->IsAware());
    EXPECT_FALSE(other->IsHurt());
    EXPECT_EQ(other->IsAware(), c.alerted);
}

INSTANTIATE_TEST_SUITE_P(Cases, AIFriendTest, ::testing::ValuesIn(kFriendCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StandCase {
    const char* name;
    float minStand;
    float maxStand;
    float start;
    float expected;
};

// It walks at 3.5 m/s; 8 s is plenty.
const StandCase kStandCases[] = {
    {"ClosesInToTheFarEdge", 5, 20, 24, 20},
    {"BacksOffToTheNearEdge", 5, 20, 2, 5},
    {"HoldsBetween", 5, 20, 9, 9},
    {"AMinimumAboveTheMaximumHoldsAtTheMinimum", 30, 20, 12, 30},
};

void PrintTo(const StandCase& c, std::ostream* os) {
    *os << c.name;
}

class AIStandTest : public AIFightTest, public ::testing::WithParamInterface<StandCase> {};

TEST_P(AIStandTest, KeepsItsStandDistance) {
    const StandCase& c = GetParam();
    SceneObject* player = MakePlayer({0, 0, 0});
    AIController* ai = MakeSoldier("Soldier", {c.start, 0, 0}, {-1, 0, 0});
    ai->minStandDistance = c.minStand;
    ai->maxStandDistance = c.maxStand;
    ai->sightDistance = 40;
    StepSeconds(*world, 8);
    const Vector3 soldierAt = ai->GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(soldierAt, player->GetTransform().Position()), c.expected, 0.1f);
    EXPECT_NEAR(soldierAt.z, 0, 1e-4f);  // straight along the line between them
    EXPECT_NEAR(soldierAt.y, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AIStandTest, ::testing::ValuesIn(kStandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fires from its first frame aware, then every 1/fireRate: 6 shots in 3 s at 2 a second.
TEST_F(AIFightTest, FiresAtTheGunsRateAndHoldsWhenPausedOrDead) {
    SceneObject* player = MakePlayer({10, 0, 0});
    AIController* ai = MakeSoldier("Soldier", {});
    GiveGun(ai, 2, 1);
    int& hits = player->GetComponent<HitCounter>()->hits;
    StepSeconds(*world, 3);
    EXPECT_EQ(hits, 6);

    bool paused = true;
    CharacterKitHooks::isPaused = [&paused] { return paused; };
    StepSeconds(*world, 2);
    EXPECT_EQ(hits, 6);

    paused = false;
    StepSeconds(*world, 0.5);
    EXPECT_EQ(hits, 7);
    CharacterKitHooks::deathStep = [](CharacterMotor&) {};
    ai->GetComponent<CharacterMotor>()->OnDead();
    StepSeconds(*world, 2);
    EXPECT_EQ(hits, 7);
}

struct ChanceCase {
    const char* name;
    float hitChance;
    int minHits;
    int maxHits;
};

// 100 shots (20 a second for 5 s).
const ChanceCase kChanceCases[] = {
    {"AlwaysHits", 1, 100, 100},
    {"NeverHits", 0, 0, 0},
    {"HitsAboutHalf", 0.5f, 30, 70},
};

void PrintTo(const ChanceCase& c, std::ostream* os) {
    *os << c.name;
}

class AIChanceTest : public AIFightTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(AIChanceTest, HitsWithItsChance) {
    const ChanceCase& c = GetParam();
    SceneObject* player = MakePlayer({10, 0, 0});
    AIController* ai = MakeSoldier("Soldier", {});
    GiveGun(ai, 20, c.hitChance);
    // A backstop behind the player catches the misses, so every shot is seen.
    SceneObject* backstop = world->CreateObject("Backstop");
    backstop->GetTransform().SetPosition({14, 1.2f, 0});
    backstop->AddComponent<BoxCollider>()->SetSize({0.2f, 10, 10});
    backstop->AddComponent<HitCounter>();
    StepSeconds(*world, 5 - 1e-3);
    const int hits = player->GetComponent<HitCounter>()->hits;
    EXPECT_GE(hits, c.minHits);
    EXPECT_LE(hits, c.maxHits);
    EXPECT_EQ(hits + backstop->GetComponent<HitCounter>()->hits, 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, AIChanceTest, ::testing::ValuesIn(kChanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
