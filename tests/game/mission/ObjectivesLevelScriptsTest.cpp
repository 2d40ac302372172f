/*
 * Plays levels of the authored mission scene through the objective handler and checks what each
 * level's script adds: banner texts, guards switched off, automatic advances and the hand-over
 * when a level ends. Load has to run first, because the other helpers read the world and the
 * pointers it fills in. A test then advances by hand, lets the fade run out between objectives,
 * and reads the outcome from scene objects, the log and the controller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/SceneFileSource.h"
#include "tests/game/mission/ObjectivesFixture.h"

namespace mission_test {
namespace {

// The fixture scene has fifteen levels in play order: 1, 2 and 10 to 14 carry
// their scripted objectives, the rest one Secure objective each.
class ObjectivesLevelScriptsTest : public MissionWorldTest {
  protected:
    // The level index is set before the scene loads and takes its first step, so it is in place
    // when the scene's components start. The world gets a bare pointer, so the source member has
    // to keep the object alive for as long as the world uses it.
    void Load(int32_t level) {
        GlobalScripts::CurrLevelIndex = level;
        source = std::make_unique<engine::SceneFileSource>(std::filesystem::path(CANYON_TEST_DATA) /
                                                           "mission");
        world->SetSceneSource(source.get());
        world->SetBuildList({"MissionLevels"});
        ASSERT_TRUE(world->LoadSceneNow("MissionLevels"));
        engine::test::Step(*world);
        objectives = Pexari_ObjectiveHandler::instance;
        ASSERT_NE(objectives, nullptr);
        banner = world->FindPath("ObjectiveBanner/BannerText")->GetComponent<engine::Text>();
        objectives->InitObjeiveMech();
    }
    bool Fading() const { return world->FindPath("Fader")->ActiveSelf(); }
    // Waits at most 600 steps for the fader object to switch off, so a fade that never ends fails
    // the test instead of hanging it. The closing advance of a level starts no fade, and the tests
    // call Progressed directly for it.
    void AdvanceAndSettle() {
        objectives->Progressed();
        ASSERT_TRUE(engine::test::StepUntil(
            *world, [&] { return !Fading(); }, 600));
    }
    bool Active(const std::string& name) const {
        return world->FindPath("Props/" + name)->ActiveSelf();
    }
    bool BannerShown() const { return world->FindPath("ObjectiveBanner")->ActiveSelf(); }
    // True while the call is still pending: it shows that the end of the level was requested, not
    // that OnSuccess has run.
    bool SuccessAsked() const { return Kq27_Game_Controller::instance->IsInvoking("OnSuccess"); }

    std::unique_ptr<engine::SceneFileSource> source;
    Pexari_ObjectiveHandler* objectives = nullptr;
    engine::Text* banner = nullptr;
};

TEST_F(ObjectivesLevelScriptsTest, BannersFollowTheAdvances) {
    struct Case {
        int32_t level;
        std::vector<std::string> banners;  // after advances 1, 2, ...
    };
    // The banner count doubles as the number of settled advances: level 1 takes four and ends on
    // the fifth, level 10 takes three and ends on the fourth, levels 0 and 5 end on the first.
    const Case cases[] = {
        {1, {"", "", " Now Shoot Barral to Destroy Tank ", " Go to the Final Check Point. "}},
        {10,
         {"Nice Work Now Get to the Next Station ", " \nYou Completed the mission",
          " \nCongurlate You Saved Station"}},
        {0, {}},
        {5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The framework has already run SetUp before the body, so each case first tears that world
        // down and then builds its own, leaving one standing for the final TearDown.
        TearDown();
        SetUp();
        Load(c.level);
        for (size_t i = 0; i < c.banners.size(); ++i) {
            AdvanceAndSettle();
            EXPECT_EQ(banner->text, c.banners[i]) << "after advance " << i + 1;
        }
        objectives->Progressed();  // past the last objective
        // The closing advance writes no text of its own, so the banner keeps the line of the
        // advance before it.
        EXPECT_EQ(banner->text, c.banners.empty() ? "" : c.banners.back());
        EXPECT_TRUE(SuccessAsked());
        std::vector<std::string> current;
        // One line per advance, the closing one included: three settled advances and the last make
        // four.
        if (c.level == 10)
            current = {"Current 1", "Current 2", "Current 3", "Current 4"};
        EXPECT_EQ(LogStartingWith("Current "), current);
    }
}

TEST_F(ObjectivesLevelScriptsTest, LevelTwoShowsItsBannerAndFinishesByItself) {
    Load(2);
    AdvanceAndSettle();
    AdvanceAndSettle();
    objectives->Progressed();  // the third objective is done: 0 s
    EXPECT_EQ(banner->text, "Congratulations All prisoners are free Now");
    // The two waits bracket the 3 s mark: at 2.95 s nothing has happened, at 3.05 s both the
    // banner and the advance have. Progress counts from 0, so 3 is the fourth and last objective
    // and 4 means the level is over.
    engine::test::StepSeconds(*world, 2.95);
    EXPECT_EQ(objectives->Progress, 3);
    EXPECT_FALSE(BannerShown());
    EXPECT_FALSE(SuccessAsked());
    EXPECT_FALSE(Fading()) << "the fade is over before the automatic advance";

    engine::test::StepSeconds(*world, 0.1);  // 3 s
    EXPECT_EQ(objectives->Progress, 4);
    EXPECT_TRUE(BannerShown());
    EXPECT_TRUE(SuccessAsked());
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2) << "not the last level";
    EXPECT_FALSE(Active("L2_O3")) << "the last objective is torn down";
}

TEST_F(ObjectivesLevelScriptsTest, LevelsElevenToFourteenSwitchOffTheFirstObjectivesGuards) {
    struct Case {
        int32_t level;
        std::vector<std::string> switchedOff;
        bool advancesByItself;
    };
    // Levels 11 and 12 move from Progress 2 to 3 after 3 s, which ends them; levels 13 and 14 stay
    // at 2 until someone advances them.
    const Case cases[] = {{11, {"L11_Keep1"}, true},
                          {12, {"L12_Keep1"}, true},
                          {13, {"L13_Keep2", "L13_Keep3"}, false},
                          {14, {"L14_Keep1"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TearDown();
        SetUp();
        Load(c.level);
        AdvanceAndSettle();
        for (const std::string& name : c.switchedOff) {
            EXPECT_TRUE(Active(name)) << name << " outlives its objective";
        }
        objectives->Progressed();  // the script runs with the advance, not after the fade
        for (const std::string& name : c.switchedOff) EXPECT_FALSE(Active(name)) << name;

        engine::test::StepSeconds(*world, 2.95);
        EXPECT_EQ(objectives->Progress, 2);
        engine::test::StepSeconds(*world, 0.1);
        EXPECT_EQ(objectives->Progress, c.advancesByItself ? 3 : 2);
        EXPECT_EQ(SuccessAsked(), c.advancesByItself);
        EXPECT_TRUE(banner->text.empty());
    }
}

TEST_F(ObjectivesLevelScriptsTest, OnlyTheLastOfFifteenLevelsEndsWithoutANextLevel) {
    struct Case {
        int32_t level;
        int advances;
        bool last;
    };
    // Level 9 ends on its first advance and keeps index 9. Level 14 settles two advances, ends on
    // the third and steps the index back to 13.
    const Case cases[] = {{9, 1, false}, {14, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TearDown();
        SetUp();
        Load(c.level);
        for (int i = 1; i < c.advances; ++i) AdvanceAndSettle();
        objectives->Progressed();
        EXPECT_TRUE(SuccessAsked());
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.last ? c.level - 1 : c.level);
        EXPECT_EQ(world->FindPath("Dialogs/Next")->ActiveSelf(), !c.last);
    }
}

}  // namespace
}  // namespace mission_test
