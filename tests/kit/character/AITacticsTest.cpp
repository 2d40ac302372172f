// The kit's AI as an opponent: what it notices (its view's width, shots it hears), how soon
// and how it fires (reaction, bursts, turns, the chance to hit, the skill's damage), and how
// it moves (its beat, cover, flanking).

#include <algorithm>
#include <string>

#include "kit/character/CoverPoint.h"
#include "kit/character/PatrolRoute.h"
#include "tests/kit/character/AIFightScene.h"

namespace engine::test {
namespace {

class AITacticsTest : public AIFightTest {
  protected:
    CoverPoint* Cover(Vector3 at) {
        SceneObject* point = world->CreateObject("Cover");
        point->GetTransform().SetPosition(at);
        return point->AddComponent<CoverPoint>();
    }
    // The player's own rifle, fired by hand.
    Gun* ArmPlayer(SceneObject* player) {
        Gun* gun = world->CreateObject("PlayerRifle", player)->AddComponent<Gun>();
        gun->range = 200;
        return gun;
    }
    int Hits(SceneObject* player) { return player->GetComponent<HitCounter>()->hits; }
};

struct ViewCase {
    const char* name;
    Vector3 player;
    bool aware;
};

// It looks along +x with a 140 degree view, a sight of 25 and a notice of 10.
const ViewCase kViewCases[] = {
    {"AheadInSight", {20, 0, 0}, true},
    {"InsideTheViewsEdge", {10, 0, 20}, true},  // 63 degrees off its look
    {"BesideItOutsideTheView", {0, 0, 20}, false},
    {"BehindItOutsideTheView", {-20, 0, 0}, false},
    {"BehindItButNoticed", {-8, 0, 0}, true},
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class AIViewTest : public AITacticsTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(AIViewTest, SpotsOnlyWhatIsInItsView) {
    const ViewCase& c = GetParam();
    MakePlayer(c.player);
    AIController* ai = MakeSoldier("Soldier", {});
    ai->sightAngle = 140;
    Step(*world, 3);
    EXPECT_EQ(ai->IsAware(), c.aware);
}

INSTANTIATE_TEST_SUITE_P(Cases, AIViewTest, ::testing::ValuesIn(kViewCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AITacticsTest, HearsTheShotsOfItsEnemyAndOfItsFriends) {
    // Both soldiers look away from the player, far beyond their notice.
    SceneObject* player = MakePlayer({0, 0, 0});
    AIController* near = MakeSoldier("Near", {30, 0, 0}, {1, 0, 0});
    AIController* far = MakeSoldier("Far", {45, 0, 0}, {1, 0, 0});
    AIController* farFriend = MakeSoldier("FarFriend", {60, 0, 0}, {1, 0, 0});
    for (AIController* ai : {near, far, farFriend}) ai->Object()->SetLayer(8);
    GiveGun(farFriend, 1, 0);
    Step(*world);
    ASSERT_FALSE(near->IsAware() || far->IsAware());

    ASSERT_NE(ArmPlayer(player)->Fire({0, 0, 1}), Gun::Shot::NoPhysics);
    Step(*world);
    EXPECT_TRUE(near->IsAware()) << "within its hearing of 35";
    EXPECT_FALSE(far->IsAware()) << "45 m off";

    // A friend who knows of the player fires: those who hear him learn where the player is.
    World::CallHandler(*near, "Isaware_active", {});
    GiveGun(near, 1, 0);
    StepSeconds(*world, 1);  // its reaction to the player's shot first
    EXPECT_TRUE(far->IsAware());
    EXPECT_TRUE(farFriend->IsAware()) << "it heard its friend 15 m off, not the player";
}

struct ReactionCase {
    const char* name;
    float skillReaction;
    double noShotBefore;
    double shotBy;
};

// A reaction time of 0.5 s, times the skill's.
const ReactionCase kReactionCases[] = {
    {"PlainSkill", 1, 0.45, 0.6},
    {"SlowSkill", 2, 0.95, 1.1},
    {"QuickSkill", 0.4f, 0.15, 0.3},
};

void PrintTo(const ReactionCase& c, std::ostream* os) {
    *os << c.name;
}

class AIReactionTest : public AITacticsTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(AIReactionTest, FiresOnlyAfterItsReaction) {
    const ReactionCase& c = GetParam();
    CharacterKitHooks::skill = [&c] { return CombatSkill{.reaction = c.skillReaction}; };
    SceneObject* player = MakePlayer({10, 0, 0});
    AIController* ai = MakeSoldier("Soldier", {});
    GiveGun(ai, 10, 1);
    ai->reactionTime = 0.5f;
    StepSeconds(*world, c.noShotBefore);
    EXPECT_EQ(Hits(player), 0);
    StepSeconds(*world, c.shotBy - c.noShotBefore);
    EXPECT_GE(Hits(player), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AIReactionTest, ::testing::ValuesIn(kReactionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AITacticsTest, FiresInBurstsWithPausesBetween) {
    SceneObject* player = MakePlayer({10, 0, 0});
    AIController* ai = MakeSoldier("Soldier", {});
    GiveGun(ai, 10, 1);
    ai->burstShots = 3;
    ai->burstPause = 1;  // at the plain aggression of 0.5: as it is
    ai->coverChance = 0;
    // Bursts at 0, 1.2 and 2.4 s (three shots 0.1 s apart, then a second's pause).
    StepSeconds(*world, 0.25);
    EXPECT_EQ(Hits(player), 3);
    StepSeconds(*world, 0.9);
    EXPECT_EQ(Hits(player), 3);
    StepSeconds(*world, 0.3);
    EXPECT_EQ(Hits(player), 6);
}

TEST_F(AITacticsTest, ACrowdTakesTurnsToFire) {
    CharacterKitHooks::skill = [] { return CombatSkill{.shooters = 2}; };
    MakePlayer({0, 0, 0});
    AIController* soldiers[] = {MakeSoldier("A", {10, 0, -3}, {-1, 0, 0}),
                                MakeSoldier("B", {10, 0, 0}, {-1, 0, 0}),
                                MakeSoldier("C", {10, 0, 3}, {-1, 0, 0})};
    Gun* guns[3];
    for (int k = 0; k < 3; ++k) {
        guns[k] = GiveGun(soldiers[k], 4, 1);
        soldiers[k]->burstShots = 3;
        soldiers[k]->burstPause = 0.2f;
        soldiers[k]->coverChance = 0;
    }
    int mostAtOnce = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Step(*world);
        const int firing = static_cast<int>(std::count_if(
            std::begin(soldiers), std::end(soldiers), [](auto* ai) { return ai->HoldsTurn(); }));
        mostAtOnce = std::max(mostAtOnce, firing);
    }
    EXPECT_EQ(mostAtOnce, 2);
    for (Gun* gun : guns) EXPECT_GT(gun->Shots(), 0u) << "each gets its turn";
}

struct ChanceAtCase {
    const char* name;
    float distance;
    float enemySpeed;
    float skillAccuracy;
    float expected;
};

// A hit chance of 0.5 to 25 m; half of it lost against an enemy at 3.5 m/s or more.
const ChanceAtCase kChanceAtCases[] = {
    {"Close", 10, 0, 1, 0.5f},
    {"AtTheAccurateRange", 25, 0, 1, 0.5f},
    {"TwiceAsFar", 50, 0, 1, 0.25f},
    {"EnemyWalking", 10, 1.75f, 1, 0.375f},
    {"EnemyRunning", 10, 7, 1, 0.25f},
    {"SharpSkill", 10, 0, 1.5f, 0.75f},
    {"NeverAboveCertain", 10, 0, 3, 1},
};

void PrintTo(const ChanceAtCase& c, std::ostream* os) {
    *os << c.name;
}

class AIChanceAtTest : public AITacticsTest, public ::testing::WithParamInterface<ChanceAtCase> {
};

TEST_P(AIChanceAtTest, FallsWithDistanceAndMovement) {
    const ChanceAtCase& c = GetParam();
    AIController* ai = MakeSoldier("Soldier", {});
    ai->hitChance = 0.5f;
    ai->accurateRange = 25;
    EXPECT_NEAR(ai->HitChanceAt(c.distance, c.enemySpeed, CombatSkill{.accuracy = c.skillAccuracy}),
                c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AIChanceAtTest, ::testing::ValuesIn(kChanceAtCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AITacticsTest, ItsSkillScalesTheDamageOfItsShots) {
    CharacterKitHooks::skill = [] { return CombatSkill{.damage = 2.5f}; };
    SceneObject* player = MakePlayer({10, 0, 0});
    AIController* ai = MakeSoldier("Soldier", {});
    GiveGun(ai, 1, 1)->damage = 4;
    StepSeconds(*world, 0.5);
    ASSERT_EQ(Hits(player), 1);
    EXPECT_FLOAT_EQ(player->GetComponent<HitCounter>()->damage, 10);
}

TEST_F(AITacticsTest, TakesCoverThatHidesItAfterABurst) {
    MakePlayer({0, 0, 0});
    AIController* ai = MakeSoldier("Soldier", {15, 0, 0}, {-1, 0, 0});
    GiveGun(ai, 10, 0);
    ai->burstShots = 2;
    ai->coverChance = 1;
    CharacterKitHooks::skill = [] { return CombatSkill{.aggression = 0}; };
    // A wall at x 17, 2 m wide, with one point behind it and one in the open nearer by.
    Wall(17, 2, 4);
    Cover({15, 0, 2});  // in the open: no use
    CoverPoint* behind = Cover({18, 0, 4});
    StepSeconds(*world, 0.3);
    ASSERT_EQ(ai->CurrentTactic(), AIController::Tactic::TakingCover);
    EXPECT_EQ(behind->holder.Get(), ai->Object());
    StepSeconds(*world, 3);
    EXPECT_LT(Vector3::FlatDistance(ai->GetTransform().Position(), {18, 0, 4}), 1);
    EXPECT_FALSE(ai->CanSee(*world->FindWithTag("Player")));
}

TEST_F(AITacticsTest, FlanksAnEnemyWhoHides) {
    // The player hides behind a wall from the soldier; a point off to the side sees him.
    MakePlayer({0, 0, 0});
    Wall(3, 4);
    AIController* ai = MakeSoldier("Soldier", {15, 0, 0}, {-1, 0, 0});
    GiveGun(ai, 10, 0);
    World::CallHandler(*ai, "Isaware_active", {});
    ai->flankAfter = 1;
    Cover({6, 0, 10});
    StepSeconds(*world, 2);
    ASSERT_EQ(ai->CurrentTactic(), AIController::Tactic::Flanking);
    EXPECT_LT(Vector3::FlatDistance(ai->Destination(), {6, 0, 10}), 1e-3f);
    StepSeconds(*world, 6);
    EXPECT_TRUE(ai->CanSee(*world->FindWithTag("Player")));
    EXPECT_EQ(ai->CurrentTactic(), AIController::Tactic::Fighting);
}

TEST_F(AITacticsTest, WalksItsBeatUntilItSeesHim) {
    SceneObject* player = MakePlayer({0, 0, 60});  // far off, to its side
    SceneObject* post = world->CreateObject("Post");
    post->GetTransform().SetPosition({0, 0, 0});
    auto* route = post->AddComponent<PatrolRoute>();
    route->points = {{10, 0, 0}};
    route->wait = 3;
    AIController* ai = MakeSoldier("Guard", {0, 0, 0});
    // 1.75 m/s: 3 s at the post, 10 m in under 6 s, 3 s at the end, back by 17 s.
    ai->patrolPace = 0.5f;
    StepSeconds(*world, 9.5);
    EXPECT_LT(Vector3::FlatDistance(ai->GetTransform().Position(), {10, 0, 0}), 1);
    StepSeconds(*world, 8);
    EXPECT_LT(Vector3::FlatDistance(ai->GetTransform().Position(), {0, 0, 0}), 1) << "and back";
    EXPECT_FALSE(ai->IsAware());

    // Out again, facing +x, it meets him ahead of it.
    player->GetTransform().SetPosition({25, 0, 0});
    StepSeconds(*world, 4);
    EXPECT_TRUE(ai->IsAware());
}

TEST_F(AITacticsTest, APatrolRouteGoesOutAndBack) {
    SceneObject* post = world->CreateObject("Post");
    post->GetTransform().SetPosition({1, 0, 1});
    auto* route = post->AddComponent<PatrolRoute>();
    route->points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    ASSERT_EQ(route->Stops(), 6u);
    const float expectedX[] = {1, 2, 3, 4, 3, 2, 1};
    for (size_t k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(route->Stop(k).x, expectedX[k]) << k;
}

}  // namespace
}  // namespace engine::test
