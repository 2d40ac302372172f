// The ad SDK's banners sit where the game's own screens leave room: read from the game's
// scene files, on each screen a player meets and in three window shapes, no banner covers a
// control, a text or a HUD item (bars, icons, counters). Only the large backgrounds of panels
// may lie under one.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneFileSource.h"
#include "engine/ui/Canvas.h"
#include "frontend/TouchControls.h"
#include "frontend/UiDrawList.h"
#include "frontend/UiLayout.h"
#include "game/GameTypes.h"
#include "kit/ads/SimulatedAdViews.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/GameTestReset.h"

namespace {

using Position = AdMediationSdk::AdPosition;
using Size = AdMediationSdk::MaxAdSize;

struct Screen {
    const char* scene;
    const char* name;
    std::vector<const char*> on;
    std::vector<const char*> off;
    /// The screen shows the 300x250 rectangle too (end of play, leaving, loading).
    bool rectangle = false;
};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"Start", "start screen", {"MiniAdIcon"}, {}, true},
        {"Consent", "consent", {}, {}},
        {"init", "title", {}, {}},
        {"Main_Menu", "main menu", {}, {}},
        {"Main_Menu", "leaving", {"Canvas/ExitPanel"}, {"Canvas/MainMenuPanel"}, true},
        {"Main_Menu", "loading", {"Canvas/Loading"}, {"Canvas/MainMenuPanel"}, true},
        {"Main_Menu", "missions", {"Canvas/LevelSelection"}, {"Canvas/MainMenuPanel"}},
        {"Main_Menu",
         "levels 1-5",
         {"Canvas/LevelSelection", "Canvas/LevelSelection/Mission0Levels",
          "Canvas/LevelSelection/BackMissions"},
         {"Canvas/MainMenuPanel", "Canvas/LevelSelection/Mission0",
          "Canvas/LevelSelection/Mission1", "Canvas/LevelSelection/BackMain"}},
        {"Main_Menu",
         "levels 6-10",
         {"Canvas/LevelSelection", "Canvas/LevelSelection/Mission1Levels",
          "Canvas/LevelSelection/BackMissions"},
         {"Canvas/MainMenuPanel", "Canvas/LevelSelection/Mission0",
          "Canvas/LevelSelection/Mission1", "Canvas/LevelSelection/BackMain"}},
        {"Main_Menu", "settings", {"Canvas/Setting_Panel"}, {}},
        {"Main_Menu", "privacy", {"Canvas/PrivacySubPanel"}, {"Canvas/MainMenuPanel"}},
        {"Main_Menu", "soldier", {"Canvas/SkinPanel"}, {"Canvas/MainMenuPanel"}},
        {"Game_Play", "briefing", {}, {}},
        {"Game_Play",
         "play",
         {"HUD/Clock", "HUD/ObjectiveBanner", "Controls/GameControls", "Controls/PauseBtn"},
         {"Controls/CAdd"}},
        {"Game_Play", "how to play", {"Controls/Instruction_Panel"}, {"Controls/CAdd"}},
        {"Game_Play", "success", {"HUD/Clock", "Dialogs/Success"}, {"Controls/CAdd"}, true},
        {"Game_Play", "failure", {"HUD/Clock", "Dialogs/Failed"}, {"Controls/CAdd"}, true},
        {"Game_Play", "pause", {"HUD/Clock", "Dialogs/Paused"}, {"Controls/CAdd"}, true},
        {"Game_Play", "time up", {"HUD/Clock", "Dialogs/TimeUp"}, {"Controls/CAdd"}, true},
        {"Game_Play", "rating", {"HUD/Clock", "Dialogs/RateUs"}, {"Controls/CAdd"}, true},
        {"Families", "trucks", {}, {}},
        {"Families", "enemies", {"Canvas/EnemyFamily"}, {"Canvas/TruckFamily"}},
        {"Heli1", "play", {}, {}},
        {"Enemies4", "play", {}, {}},
        {"Enemies4", "won", {"Results/Won"}, {"HUD"}},
        {"Enemies4", "failed", {"Results/Failed"}, {"HUD"}},
        {"Truck1", "paused", {"Pause/Paused"}, {"HUD"}},
    };
    return screens;
}

std::vector<SimulatedAdSdk::BannerView> BannersOn(const Screen& screen) {
    // Where the game asks for its banners: the standard one top left, the second top right.
    std::vector<SimulatedAdSdk::BannerView> banners = {
        {"banner", Position::TopLeft, Size::Width320Height50},
        {"banner2", Position::TopRight, Size::Width320Height50},
    };
    if (screen.rectangle)
        banners.push_back({"bigbanner", Position::TopLeft, Size::Width300Height250});
    return banners;
}

struct Window {
    int width;
    int height;
};
// The reference window, a 4:3 one and a wide phone.
constexpr Window kWindows[] = {{1280, 720}, {1024, 768}, {2400, 1080}};

bool Overlap(const UiLayout::PixelRect& a, const UiLayout::PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// A panel's backdrop or a screen-wide overlay, which a banner may lie over.
bool IsBackdrop(const UiDrawList::Widget& w, const Window& window) {
    return w.kind == UiDrawList::Kind::Image && w.rect.width * 2 >= window.width &&
           w.rect.height * 2 >= window.height;
}

std::string Describe(const UiDrawList::Widget& w) {
    std::ostringstream out;
    const char* kind = w.kind == UiDrawList::Kind::Button ? "button"
                       : w.kind == UiDrawList::Kind::Text ? "text"
                                                          : "image";
    out << kind << " \"" << w.text << w.spriteName << "\" at (" << w.rect.x << ", " << w.rect.y
        << ") " << w.rect.width << "x" << w.rect.height;
    return out.str();
}

class BannerPlacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::test::ResetGameProcessState(folder.Path());
        RegisterGameTypes();
        world = std::make_unique<engine::World>();
        world->SetSceneSource(&scenes);
        std::vector<std::string> names;
        for (const Screen& screen : Screens()) names.emplace_back(screen.scene);
        world->SetBuildList(names);
    }

    void TearDown() override {
        world.reset();
        engine::TypeRegistry::ResetStatics();
    }

    engine::test::TempFolder folder;
    engine::SceneFileSource scenes{std::string(CANYON_SOURCE_DIR) + "/data/scenes"};
    std::unique_ptr<engine::World> world;
};

TEST_F(BannerPlacesTest, NoBannerCoversAControlATextOrAHudItemOnAnyScreen) {
    for (const Screen& screen : Screens()) {
        ASSERT_TRUE(world->LoadSceneNow(screen.scene)) << screen.scene;
        for (const char* path : screen.on) {
            engine::SceneObject* object = world->FindPath(path);
            ASSERT_NE(object, nullptr) << screen.scene << ": " << path;
            object->SetActive(true);
        }
        for (const char* path : screen.off) {
            engine::SceneObject* object = world->FindPath(path);
            ASSERT_NE(object, nullptr) << screen.scene << ": " << path;
            object->SetActive(false);
        }
        for (const Window& window : kWindows) {
            const UiLayout layout(window.width, window.height);
            const std::vector<UiDrawList::Widget> widgets = UiDrawList::Collect(*world, layout);
            ASSERT_FALSE(widgets.empty()) << screen.scene << " " << screen.name;
            for (const SimulatedAdSdk::BannerView& banner : BannersOn(screen)) {
                const UiLayout::PixelRect at = layout.Place(SimulatedAdViews::BannerRect(banner));
                for (const UiDrawList::Widget& w : widgets) {
                    if (!IsBackdrop(w, window)) {
                        EXPECT_FALSE(Overlap(at, w.rect))
                            << screen.scene << " (" << screen.name << ", " << window.width << "x"
                            << window.height << "): " << banner.adUnitId << " covers the "
                            << Describe(w);
                    }
                }
            }
        }
    }
}

// On a touch screen the level's stick and buttons show too: no banner of play covers one
// (the aim pad is the right half of the screen, under everything).
TEST_F(BannerPlacesTest, NoBannerCoversATouchControlInPlay) {
    const Screen& play = *std::find_if(Screens().begin(), Screens().end(), [](const Screen& s) {
        return std::string(s.name) == "play";
    });
    ASSERT_TRUE(world->LoadSceneNow(play.scene));
    for (const char* path : play.on) world->FindPath(path)->SetActive(true);
    for (const char* path : play.off) world->FindPath(path)->SetActive(false);
    engine::SceneObject* touch = world->FindPath("Controls/MobileControls");
    ASSERT_NE(touch, nullptr);
    touch->GetComponent<engine::Canvas>()->SetEnabled(true);
    for (const Window& window : kWindows) {
        const UiLayout layout(window.width, window.height);
        const std::vector<TouchControls::Control> controls = TouchControls::Collect(*world, layout);
        ASSERT_GE(controls.size(), 6u) << window.width;
        for (const SimulatedAdSdk::BannerView& banner : BannersOn(play)) {
            const UiLayout::PixelRect at = layout.Place(SimulatedAdViews::BannerRect(banner));
            for (const TouchControls::Control& c : controls) {
                if (c.action == TouchControls::Action::Aim)
                    continue;
                EXPECT_FALSE(Overlap(at, c.rect))
                    << window.width << "x" << window.height << ": " << banner.adUnitId
                    << " covers the touch control \"" << (c.label.empty() ? "stick" : c.label)
                    << "\"";
            }
        }
    }
}

}  // namespace
