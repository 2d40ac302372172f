#include <optional>
#include <string>
#include <vector>

#include "game/state/GlobalScripts.h"
#include "tests/game/menus/MainMenuScene.h"

namespace menus_test {
namespace {

using engine::PrefStore;
using Strings = std::vector<std::string>;

// Names the level and lock objects by index and reads the two together, since a level is open when
// its button is clickable and its lock is hidden.
class MissionSelectionTest : public MainMenuScene {
  protected:
    std::string Level(int i) const {
        return "Canvas/LevelSelection/Levels/Level" + std::to_string(i);
    }
    std::string Lock(int i) const { return "Canvas/LevelSelection/Locks/Lock" + std::to_string(i); }

    /// The levels that are clickable and show no lock; fails on a level that is one but not
    /// the other.
    std::vector<int> OpenLevels() const {
        std::vector<int> open;
        // Goes by the current option, so `options.levels` must still be the number the loaded
        // scene was built with.
        for (int i = 0; i < options.levels; ++i) {
            const bool clickable = Clickable(Level(i));
            // These checks don't stop the loop, so one run reports all levels whose button and
            // lock disagree.
            EXPECT_EQ(clickable, !Active(Lock(i))) << "level " << i;
            EXPECT_TRUE(Active(Level(i))) << "level " << i;
            if (clickable)
                open.push_back(i);
        }
        return open;
    }

    // Includes both ends, so Range(0, 3) holds four levels; a `last` below `first` gives an empty
    // list.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> values;
        for (int i = first; i <= last; ++i) values.push_back(i);
        return values;
    }
};

// Level i is open when i is at most Unlocked, so a stored 3 opens levels 0 to 3. A number past the
// last level is lowered to it and written back: 12 with ten levels becomes 9, and 5 with three
// becomes 2. An absent key opens level 0 without being created, and -1 opens none and stays as it
// is.
TEST_F(MissionSelectionTest, ShowingThePanelLocksEveryLevelAboveUnlocked) {
    struct Case {
        std::optional<int> stored;
        int levels;
        std::vector<int> open;
        std::optional<int> storedAfter;
    };
    const Case cases[] = {
        {std::nullopt, 10, {0}, std::nullopt},
        {0, 10, {0}, 0},
        {3, 10, Range(0, 3), 3},
        {9, 10, Range(0, 9), 9},
        {10, 10, Range(0, 9), 9},
        {12, 10, Range(0, 9), 9},
        {-1, 10, {}, -1},
        {5, 3, Range(0, 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + (c.stored ? std::to_string(*c.stored) : "absent") + ", " +
                     std::to_string(c.levels) + " levels");
        PrefStore::DeleteKey("Unlocked");
        if (c.stored)
            PrefStore::SetInt("Unlocked", *c.stored);
        options.levels = c.levels;
        LoadMenu();
        Menu().OnPlayButtonClicked();
        EXPECT_EQ(OpenLevels(), c.open);
        EXPECT_EQ(PrefStore::HasKey("Unlocked"), c.storedAfter.has_value());
        // The default -99 stands for an absent key; -1 would not do, because one case really
        // stores it.
        EXPECT_EQ(PrefStore::GetInt("Unlocked", -99), c.storedAfter.value_or(-99));
        EXPECT_TRUE(Active("Canvas/LevelSelection/BackMain"));
    }
}

TEST_F(MissionSelectionTest, EachShowingReadsUnlockedAgain) {
    LoadMenu();
    Menu().OnPlayButtonClicked();
    EXPECT_EQ(OpenLevels(), Range(0, 0));
    Menu().OnBackToMain();
    // Changed while the panel is hidden, so the second showing finds level 6 open only if it reads
    // the store again.
    PrefStore::SetInt("Unlocked", 6);  // a level won meanwhile
    Menu().OnPlayButtonClicked();
    EXPECT_EQ(OpenLevels(), Range(0, 6));
}

TEST_F(MissionSelectionTest, NoLevelButtonsLeaveUnlockedAlone) {
    PrefStore::SetInt("Unlocked", 4);
    // With no levels the last index would be -1; lowering the stored 4 to that would wipe the
    // player's progress.
    options.levels = 0;
    LoadMenu();
    Menu().OnPlayButtonClicked();
    EXPECT_EQ(PrefStore::GetInt("Unlocked"), 4);
}

TEST_F(MissionSelectionTest, ShortLockListIsReportedAndTheButtonsStillFollowTheRule) {
    PrefStore::SetInt("Unlocked", 1);
    options.levels = 4;
    LoadMenu();
    // Shortened after the load but before the panel is shown, so levels 2 and 3 have buttons but
    // no lock entry when the rule is applied.
    Selection().LevelLocks.resize(2);
    Menu().OnPlayButtonClicked();
    // Two levels lack a lock, yet the shortfall is reported once, with both sizes.
    EXPECT_EQ(LogCount("Kq27_Mission_Selection on \"LevelSelection\": LevelLocks has 2 entries "
                       "for 4 levels; the levels without one show no lock"),
              1);
    EXPECT_TRUE(Clickable(Level(1)));
    EXPECT_FALSE(Clickable(Level(2)));
    EXPECT_FALSE(Clickable(Level(3)));
}

TEST_F(MissionSelectionTest, MissionViewAndBackToMissions) {
    PrefStore::SetInt("Unlocked", 2);
    LoadMenu();
    Menu().OnPlayButtonClicked();
    // The argument is an index into the containers: container 1 comes on, container 0 stays off,
    // and both mission buttons are hidden.
    Selection().SelectMission(1);
    EXPECT_TRUE(Active("Canvas/LevelSelection/BackMissions"));
    EXPECT_FALSE(Active("Canvas/LevelSelection/BackMain"));
    EXPECT_TRUE(Active("Canvas/LevelSelection/Container1"));
    EXPECT_FALSE(Active("Canvas/LevelSelection/Container0"));
    EXPECT_FALSE(Active("Canvas/LevelSelection/Mission0"));
    EXPECT_FALSE(Active("Canvas/LevelSelection/Mission1"));

    // Raised while a mission is open, so the five further levels checked below show that going
    // back reads the store again.
    PrefStore::SetInt("Unlocked", 5);
    Selection().OnBackToMissions();
    EXPECT_FALSE(Active("Canvas/LevelSelection/BackMissions"));
    EXPECT_TRUE(Active("Canvas/LevelSelection/BackMain"));
    EXPECT_EQ(OpenLevels(), Range(0, 5));
    // Restoring the missions is the scene's own wiring.
    EXPECT_TRUE(Active("Canvas/LevelSelection/Container1"));
    EXPECT_FALSE(Active("Canvas/LevelSelection/Mission0"));

    // Index 2 lies past the two containers. It is reported with that count, and the back button
    // still appears, so the player can leave the empty view.
    Selection().SelectMission(2);  // no such container
    EXPECT_EQ(LogCount("Kq27_Mission_Selection on \"LevelSelection\": mission 2 has no entry in "
                       "LevelsContainer (2 entries)"),
              1);
    EXPECT_TRUE(Active("Canvas/LevelSelection/BackMissions"));
}

TEST_F(MissionSelectionTest, ChoosingALevelShowsTheInterstitialAndLaunchesIt) {
    PrefStore::SetInt("Unlocked", 5);
    PrefStore::SetInt("CurrentMission", 1);
    LoadMenu();
    Menu().OnPlayButtonClicked();
    // Drops the click of the play button, so the counts and the order below belong to the level
    // choice.
    engine::Trace::Clear();
    engine::World::CallHandler(Selection(), "SelectLevel", int32_t{3});
    // The selection's interstitial comes first; the other three calls are the banners of the
    // menu's launch.
    EXPECT_EQ(AdCalls(), (Strings{"showAd", "hideBanner", "showBigBanner", "showBanner2"}));
    EXPECT_EQ(TraceValues("ad", "unit").front(), kSelectionUnit);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
    // Choosing a level changes the index in memory and leaves the stored mission at 1.
    EXPECT_EQ(PrefStore::GetInt("CurrentMission"), 1);
    EXPECT_TRUE(Active("Canvas/Loading"));
    EXPECT_FALSE(Active("Canvas/MainMenuPanel"));
    EXPECT_FALSE(Active("Canvas/LevelSelection"));
    EXPECT_EQ(Clicks(), 1);
    // No delay switch has been stored in this test, so the launch needs one frame and no 10 s
    // wait.
    Frames(1);
    EXPECT_EQ(ScenesLoaded(), Strings{"Game_Play"});
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
}

TEST_F(MissionSelectionTest, EachGuiPassOfTheShownScreenHidesTheBanner) {
    LoadMenu();
    Frames(1);
    engine::Trace::Clear();
    Frames(2);
    EXPECT_EQ(AdCalls(), Strings{});  // the panel is off: the screen runs no GUI pass
    Menu().OnPlayButtonClicked();
    engine::Trace::Clear();
    Frames(2);
    EXPECT_EQ(AdCalls(), Strings(2 * world->GuiPassesPerFrame(), "hideBanner"));
    Menu().OnBackToMain();
    engine::Trace::Clear();
    Frames(2);
    EXPECT_EQ(AdCalls(), Strings{});
}

TEST_F(MissionSelectionTest, LockedLevelButtonTakesNoClick) {
    PrefStore::SetInt("Unlocked", 1);
    LoadMenu();
    Menu().OnPlayButtonClicked();
    // Click returns whether the button took the press: with Unlocked at 1, level 2 refuses it and
    // level 1 accepts it.
    EXPECT_FALSE(Obj(Level(2))->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(Obj(Level(1))->GetComponent<engine::Button>()->Click());
}

TEST_F(MissionSelectionTest, ChoosingALevelWithoutAMenuStaysAndSaysSo) {
    LoadMenu();
    Menu().OnPlayButtonClicked();
    Obj("Menu")->GetComponent<KQ27_Main_Menu>()->SetEnabled(false);
    world->Destroy(Obj("Menu"));
    // Lets the destruction go through, so the assertion that follows can confirm the menu is
    // really gone.
    Frames(1);
    ASSERT_EQ(KQ27_Main_Menu::instance, nullptr);
    Selection().SelectLevel(2);
    // The index is set even though the launch fails, so the choice is recorded before the menu is
    // looked for.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2);
    EXPECT_EQ(LogCount("Kq27_Mission_Selection on \"LevelSelection\": no main menu in the scene "
                       "to launch the level; it stays here"),
              1);
    Frames(1);
    EXPECT_EQ(ScenesLoaded(), Strings{});
}

}  // namespace
}  // namespace menus_test
