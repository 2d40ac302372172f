/*
 * Runs the same checks over four level-selection screens that share one base class and differ in
 * preference key, log text and scene names. A table holds those differences, and the fixture
 * creates each screen from its type name. A test usually stores an open-level count, loads the
 * screen, and then reads the buttons and locks or presses a button and looks at the scenes loaded.
 * The stored count has to be written before the load, since the screen reads it as it starts.
 */
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/MissionFamilySelection.h"
#include "game/state/GlobalScripts.h"
#include "tests/game/menus/MenuTestWorld.h"

namespace menus_test {
namespace {

using engine::PrefStore;
using Strings = std::vector<std::string>;

// One row for each screen type. The key is where its open-level count is stored, and the log text
// is a prefix that the stored number is appended to.
struct Member {
    const char* type;
    const char* key;
    const char* log;  // empty: the member logs nothing
    std::array<const char*, 4> scenes;
};

// Scene names are listed in full because they do not always follow from the key: the last family
// stores under "enemy1" but loads "Enemies1".
const Member kMembers[] = {
    {"MissionTwoSelection",
     "Truck1",
     "Open Truck1 Level: ",
     {"Truck1", "Truck2", "Truck3", "Truck4"}},
    {"MissionThreeSelection", "Heli1", "", {"Heli1", "Heli2", "Heli3", "Heli4"}},
    {"MissionFourSelection", "jet1", "", {"jet1", "jet2", "jet3", "jet4"}},
    {"MissionFifthSelection",
     "enemy1",
     "Open enemy1 Level: ",
     {"Enemies1", "Enemies2", "Enemies3", "Enemies4"}},
};

class FamilySelectionTest : public MenuWorld {
  protected:
    /// The family screen on "Screen" with four locked level buttons, each with its lock as
    /// first child; the first frame has run.
    void LoadScreen(const Member& member) {
        Load("Families", [&member](engine::World& w) {
            engine::SceneObject* screen = Make(w, "Screen");
            // The type is known just by name, so the new component comes back as a general one.
            // The cast is valid because every type in the table derives from this base, which the
            // last test checks.
            auto* family = static_cast<MissionFamilySelection*>(
                screen->AddComponent(*engine::TypeRegistry::Find(member.type)));
            screen->AddComponent<engine::AudioSource>();
            family->buttonSound.name = "click";
            family->loading = Make(w, "Loading", nullptr, false);
            for (int i = 0; i < 4; ++i) {
                engine::SceneObject* level = Make(w, "Level" + std::to_string(i + 1), screen);
                // Buttons start unclickable and locks start visible, so any level found open was
                // opened by the screen itself.
                level->AddComponent<engine::Button>()->interactable = false;
                Make(w, "Lock", level);
                Make(w, "Label", level);
                family->levelsContent.push_back(level);
            }
        });
        // Sounds and scene loads are counted from the trace, so the counts of each test start
        // after the load.
        engine::Trace::Clear();
    }

    MissionFamilySelection& Screen() {
        // Relies on the family component being the first one added to the object. If the audio
        // source were added before it, this cast would be wrong.
        return *static_cast<MissionFamilySelection*>(Obj("Screen")->Components().front().get());
    }
    static int Clicks() { return AudioCount("one_shot", "Screen"); }

    // Returns the level numbers, from 1, whose buttons can be clicked. On the way it checks that
    // each lock is the opposite of its button and that the label stays visible, so opening a level
    // may hide nothing but its first child.
    std::vector<int> OpenLevels() {
        std::vector<int> open;
        for (int i = 1; i <= 4; ++i) {
            const std::string level = "Screen/Level" + std::to_string(i);
            const bool clickable = Clickable(level);
            EXPECT_EQ(clickable, !Active(level + "/Lock")) << level;
            EXPECT_TRUE(Active(level + "/Label")) << level;
            if (clickable)
                open.push_back(i);
        }
        return open;
    }
};

// The count is clamped to 1 to 4 and written back, while the log keeps the number as it was found.
// A stored 7 opens four levels and is saved as 4, yet the truck screen logs "Open Truck1 Level:
// 7".
TEST_F(FamilySelectionTest, StartKeepsTheStoredCountWithinOneToFour) {
    struct Case {
        std::optional<int> stored;
        int open;
    };
    const Case cases[] = {{std::nullopt, 1}, {0, 1}, {-3, 1}, {3, 3}, {4, 4}, {7, 4}};
    for (const Member& member : kMembers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(member.type) + " stored " +
                         (c.stored ? std::to_string(*c.stored) : "absent"));
            PrefStore::DeleteKey(member.key);
            if (c.stored)
                PrefStore::SetInt(member.key, *c.stored);
            engine::DebugLog::Clear();
            LoadScreen(member);
            EXPECT_EQ(Screen().levelOpen, c.open);
            EXPECT_EQ(PrefStore::GetInt(member.key), c.open);
            std::vector<int> expected;
            for (int i = 1; i <= c.open; ++i) expected.push_back(i);
            EXPECT_EQ(OpenLevels(), expected);
            // An absent key is logged as 0, even though one level opens.
            const Strings log = std::string(member.log).empty()
                                    ? Strings{}
                                    : Strings{member.log + std::to_string(c.stored.value_or(0))};
            EXPECT_EQ(engine::DebugLog::Entries(), log);
            EXPECT_EQ(AdCalls(), Strings{});
        }
    }
}

// Level 2 is locked again by hand and the count is raised to 3. One frame has to repair the first
// and show the second, which work done once at the start could not do.
TEST_F(FamilySelectionTest, OpenLevelsAreAppliedEveryFrame) {
    PrefStore::SetInt("Heli1", 2);
    LoadScreen(kMembers[1]);
    Obj("Screen/Level2/Lock")->SetActive(true);
    Obj("Screen/Level2")->GetComponent<engine::Button>()->interactable = false;
    Screen().levelOpen = 3;  // a count set from outside is shown too
    Frames(1);
    EXPECT_EQ(OpenLevels(), (std::vector<int>{1, 2, 3}));
}

TEST_F(FamilySelectionTest, LevelButtonsLoadTheFamilysScenes) {
    // Pointers to the four handlers in level order, so one index picks both the button and the
    // scene expected from it.
    const std::array<void (MissionFamilySelection::*)(), 4> buttons = {
        &MissionFamilySelection::OnBtnLevel1, &MissionFamilySelection::OnBtnLevel2,
        &MissionFamilySelection::OnBtnLevel3, &MissionFamilySelection::OnBtnLevel4};
    for (const Member& member : kMembers) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(member.type) + " level " + std::to_string(i + 1));
            LoadScreen(member);
            // An arbitrary marker: the check at the end shows that these screens leave the shared
            // level index untouched.
            GlobalScripts::CurrLevelIndex = 5;
            (Screen().*buttons[i])();
            EXPECT_EQ(Clicks(), 1);
            EXPECT_TRUE(Active("Loading"));
            // The loading panel is up as soon as the button is pressed, and the new scene is
            // looked for one frame later.
            Frames(1);
            EXPECT_EQ(ScenesLoaded(), Strings{member.scenes[i]});
            EXPECT_EQ(GlobalScripts::CurrLevelIndex, 5);
        }
    }
}

TEST_F(FamilySelectionTest, BackButtonAndBackKeyGoToDifferentScenes) {
    LoadScreen(kMembers[0]);
    Screen().OnBtnBack();
    EXPECT_EQ(Clicks(), 1);
    Frames(1);
    EXPECT_EQ(ScenesLoaded(), Strings{"Title"});  // build index 2

    // The Android round comes last because nothing in the loop switches the platform back.
    for (bool android : {false, true}) {
        SCOPED_TRACE(android ? "Android" : "elsewhere");
        if (android)
            OnAndroid();
        LoadScreen(kMembers[3]);
        engine::Input::Tap(engine::Key::Back);
        // The first frame handles the key and plays the click. The second lets a requested scene
        // load and shows that the tap is not handled twice. Off Android the click still sounds,
        // but no scene follows.
        Frames(1);
        EXPECT_EQ(Clicks(), 1);
        Frames(1);
        EXPECT_EQ(ScenesLoaded(), android ? Strings{"Main_Menu"} : Strings{});  // build index 1
        EXPECT_EQ(Clicks(), 1);
    }
}

TEST_F(FamilySelectionTest, ShortLevelListIsReportedOnce) {
    PrefStore::SetInt("jet1", 4);
    LoadScreen(kMembers[2]);
    // Shortened after the load, so the screen meets four open levels with two entries on a later
    // frame. Three frames must give a single message, although the levels are applied on each of
    // them.
    Screen().levelsContent.resize(2);
    Frames(3);
    EXPECT_EQ(LogCount("MissionFourSelection on \"Screen\": levelsContent has 2 entries for 4 "
                       "open levels"),
              1);
}

TEST_F(FamilySelectionTest, TheBaseIsNoSceneType) {
    const engine::TypeInfo* base = engine::TypeRegistry::Find("MissionFamilySelection");
    ASSERT_NE(base, nullptr);
    // With no create function the base cannot be added to an object by name. It is still
    // registered, so the four types can point to it and offer its fields and handlers.
    EXPECT_FALSE(base->create);
    for (const Member& member : kMembers) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(member.type);
        ASSERT_NE(type, nullptr) << member.type;
        EXPECT_EQ(type->base, base);
        for (const char* field : {"loading", "buttonSound", "levelOpen", "levelsContent"})
            EXPECT_NE(type->FindField(field), nullptr) << member.type << "." << field;
        for (const char* handler : {"OnBtnBack", "OnBtnLevel1", "OnBtnLevel4", "OnLoading"})
            EXPECT_TRUE(type->handlers.count(handler)) << member.type << "." << handler;
    }
}

}  // namespace
}  // namespace menus_test
