// The mini-ad panel behaviours: SlideShow's rotation per GUI pass, MiniAd_Hide's close
// control, and Healthbar_NativeAd's fill.

#include <optional>
#include <string>
#include <vector>

#include "game/ads/Healthbar_NativeAd.h"
#include "game/ads/MiniAd_Hide.h"
#include "game/ads/SlideShow.h"
#include "tests/game/ads/IconTestScene.h"

namespace icon_test {
namespace {

// Adds a panel, its mini ads and a SlideShow to the icon scene. The pointers refer to objects of
// the current world, so they have to be refilled after a test sets the scene up again.
class SlideShowTest : public IconScene {
  protected:
    /// A panel holding a slide show over `count` mini ads; only the first is shown at start.
    SlideShow& Build(int count, float changeTime = 8) {
        panel = world->CreateObject("MiniAdPanel");
        for (int i = 0; i < count; ++i)
            ads.push_back(world->CreateObject("Ad" + std::to_string(i), panel));
        // Show sits outside the panel, so hiding the panel does not switch off the object that
        // runs the slide show.
        auto* show = world->CreateObject("Show")->AddComponent<SlideShow>();
        show->miniAd.assign(ads.begin(), ads.end());
        show->changeTime = changeTime;
        show->MiniAdPanel = panel;
        return *show;
    }
    /// The one active entry, or -1 when none or several are.
    int Showing() const {
        // Two active entries give -1 just like none, so a frame with an overlap cannot pass as a
        // valid slide.
        int found = -1;
        for (size_t i = 0; i < ads.size(); ++i) {
            if (ads[i]->ActiveSelf()) {
                if (found >= 0)
                    return -1;
                found = static_cast<int>(i);
            }
        }
        return found;
    }

    engine::SceneObject* panel = nullptr;
    std::vector<engine::SceneObject*> ads;
};

// The timer grows by the frame time once in each GUI pass, so the real interval is changeTime
// divided by the passes: 8 / 2 = 4 s, 8 / 1 = 8 s, 8 / 3 = 2.67 s.
TEST_F(SlideShowTest, SwitchesAfterChangeTimeCountedOncePerGuiPass) {
    struct Case {
        int passes;
        double switchEvery;
    };
    for (const Case& c : {Case{2, 4.0}, Case{1, 8.0}, Case{3, 8.0 / 3}}) {
        SCOPED_TRACE(c.passes);
        TearDown();
        SetUp();
        // Build appends to ads, so the previous case's entries must go first; otherwise Showing
        // would read objects of the world just torn down.
        ads.clear();
        Build(3);
        world->SetGuiPassesPerFrame(c.passes);
        Frames(1);
        EXPECT_EQ(Showing(), 0);
        std::vector<std::pair<double, int>> switches;
        int last = 0;
        // 3.2 intervals plus half a second leave room for three switches but not a fourth: with 4
        // s intervals the loop ends near 13.3 s, before 16 s.
        while (world->GameTime() < 3.2 * c.switchEvery + 0.5) {
            Frame();
            // A change to -1 counts too, so a frame showing no ad between two slides would break
            // the count of three.
            if (Showing() != last) {
                last = Showing();
                switches.emplace_back(world->GameTime(), last);
            }
        }
        ASSERT_EQ(switches.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(switches[k].second, (k + 1) % 3) << "after the last entry comes the first";
            EXPECT_NEAR(switches[k].first, (k + 1) * c.switchEvery, 2.5 * kDt);
        }
    }
}

TEST_F(SlideShowTest, StandsStillAtTimeScaleZeroAndHidesItsPanel) {
    SlideShow& show = Build(2);
    show.miniAd.push_back({});  // an empty slot is skipped
    show.currentSlide = 1;
    Frames(1);
    EXPECT_EQ(Showing(), 1);
    world->SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(Showing(), 1);
    // One running frame of 1/60 s, counted in two GUI passes, is all the timer holds; the ten
    // paused seconds added nothing.
    EXPECT_FLOAT_EQ(show.timeSinceLastSlide, 1.0f / 60 * 2);
    world->SetTimeScale(1);
    // In two passes 4.2 s add 8.4 to the timer and carry it past 8, so the turn goes from slot 1
    // to the empty slot 2. Another 4 s bring it round to slot 0.
    Seconds(4.2);
    EXPECT_EQ(Showing(), -1) << "the empty slot's turn shows nothing";
    Seconds(4);
    EXPECT_EQ(Showing(), 0);
    show.HideMiniAd();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(SlideShowTest, CloseControlFollowsTheIconsPictureAndHidesTheAd) {
    engine::SceneObject* adPanel = world->CreateObject("MiniADPanell");
    engine::SceneObject* ad = world->CreateObject("MiniAd", adPanel);
    engine::SceneObject* close = world->CreateObject("Close", adPanel);
    auto* image = ad->AddComponent<engine::Image>();
    auto* hide = ad->AddComponent<MiniAd_Hide>();
    hide->closebtn = close;
    hide->MiniADPanell = adPanel;
    Frames(1);
    EXPECT_FALSE(close->ActiveSelf());
    // A bare 2 by 2 texture is enough, as only the presence of a sprite counts. The close control
    // catches up in the next frame, so one runs between each change and its check.
    image->spriteAsset = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(2, 2));
    Frames(1);
    EXPECT_TRUE(close->ActiveSelf());
    image->spriteAsset.reset();
    Frames(1);
    EXPECT_FALSE(close->ActiveSelf());

    hide->HideMiniAd();
    EXPECT_FALSE(ad->ActiveSelf());
    EXPECT_FALSE(adPanel->ActiveSelf());
}

// The fill is the elapsed share of time, held at 1: 1 / 2 gives 0.5, while 5 / 2 stays at 1. A
// time of zero counts as full from the start.
TEST_F(SlideShowTest, NativeAdRingFillsOverItsTimeInGameTime) {
    struct Case {
        float time;
        double after;
        float fill;
    };
    const Case cases[] = {{2, 1, 0.5f}, {2, 2, 1}, {2, 5, 1}, {0.5f, 0.25, 0.5f}, {0, 0.1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + "s after " + std::to_string(c.after));
        TearDown();
        SetUp();
        engine::SceneObject* ring = world->CreateObject("Ring");
        auto* fill = ring->AddComponent<engine::Image>();
        auto* bar = ring->AddComponent<Healthbar_NativeAd>();
        bar->circularSilder = fill;
        bar->time = c.time;
        // A step of zero length runs the start without using up time, so c.after is measured from
        // the very beginning.
        world->Step(0);  // starts: the fill empties
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.time > 0 ? 0 : 1);
        Seconds(c.after);
        EXPECT_NEAR(fill->FillAmount(), c.fill, 1e-3);
    }
    // Paused, the ring waits.
    engine::SceneObject* ring = world->CreateObject("Paused");
    auto* fill = ring->AddComponent<engine::Image>();
    auto* bar = ring->AddComponent<Healthbar_NativeAd>();
    bar->circularSilder = fill;
    bar->time = 3;
    // Set before the ring's first step, so the ring starts while time stands still; unpaused, five
    // seconds would more than fill its three.
    world->SetTimeScale(0);
    Seconds(5);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
}

}  // namespace
}  // namespace icon_test
