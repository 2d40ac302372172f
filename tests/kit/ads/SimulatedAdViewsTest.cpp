// What the simulated ad SDK puts on the screen through the engine's overlay views.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/OverlayViews.h"
#include "kit/ads/SimulatedAdSdk.h"
#include "kit/ads/SimulatedAdViews.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/KitSdkTestReset.h"

namespace {

using engine::OverlayViews;
using Position = AdMediationSdk::AdPosition;
using Size = AdMediationSdk::MaxAdSize;

class SimulatedAdViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::test::ResetKitSdkState();
        SimulatedAdViews::Instance().ResetForTests();
        sdk = SimulatedAdSdk::Installed();
        ASSERT_NE(sdk, nullptr);
    }
    void TearDown() override {
        SimulatedAdViews::Instance().ResetForTests();
        engine::test::ClearKitSdkState();
    }

    // Loads and shows one of each full-screen kind; `notReady` is shown before it loaded.
    void ShowLoaded(bool rewardedFirst) {
        sdk->ShowInterstitial("not-ready");
        sdk->RequestInterstitial("inter", "", "");
        sdk->RequestRewardedVideo("rv", {}, "", "", 0, 0, "");
        engine::test::Step(world, 61);
        if (rewardedFirst)
            sdk->ShowRewardedVideo("rv", "");
        sdk->ShowInterstitial("inter");
        if (!rewardedFirst)
            sdk->ShowRewardedVideo("rv", "");
    }

    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const OverlayViews::View& view : OverlayViews::Current())
            titles.push_back(view.title + "|" + view.detail);
        return titles;
    }

    engine::World world;
    SimulatedAdSdk* sdk = nullptr;
};

TEST_F(SimulatedAdViewsTest, FullScreenAdsShowOneAtATimeAndOnlyAnInterstitialCloses) {
    ShowLoaded(false);
    EXPECT_TRUE(Titles().empty()) << "nothing until a window shows them";
    OverlayViews::Advance(1.0 / 60);
    ASSERT_EQ(Titles(), std::vector<std::string>{"Advertisement|inter"});
    const OverlayViews::View interstitial = OverlayViews::Current()[0];
    EXPECT_EQ(interstitial.kind, OverlayViews::Kind::FullScreen);
    ASSERT_TRUE(interstitial.closeControl);
    EXPECT_FLOAT_EQ(interstitial.closeControl->center.x, 1220);

    OverlayViews::Advance(30);  // nothing but its close control ends it
    EXPECT_EQ(Titles(), std::vector<std::string>{"Advertisement|inter"});
    OverlayViews::Close(interstitial.id + 1);  // not the one on the screen
    EXPECT_EQ(Titles(), std::vector<std::string>{"Advertisement|inter"});
    OverlayViews::Close(interstitial.id);
    ASSERT_EQ(Titles(), std::vector<std::string>{"Rewarded video|rv  -  reward in 5 s"});
    EXPECT_FALSE(OverlayViews::Current()[0].closeControl) << "a video cannot be skipped";
    OverlayViews::Close(OverlayViews::Current()[0].id);
    EXPECT_EQ(Titles().size(), 1u);
}

TEST_F(SimulatedAdViewsTest, ARewardedVideoCountsDownAndEndsByItself) {
    ShowLoaded(true);
    OverlayViews::Advance(0.5);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Rewarded video|rv  -  reward in 5 s"});
    OverlayViews::Advance(SimulatedAdViews::kRewardedSeconds - 0.6);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Rewarded video|rv  -  reward in 1 s"});
    OverlayViews::Advance(0.2);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Advertisement|inter"}) << "the next one";

    AdMediationSdk::Install(nullptr);  // a restart: what is on the screen stays
    EXPECT_EQ(Titles(), std::vector<std::string>{"Advertisement|inter"});
}

TEST_F(SimulatedAdViewsTest, VisibleBannersSitInTheBottomStripOnTheirSideBelowAFullScreenAd) {
    sdk->RequestBanner("b", Position::BottomRight, Size::Width320Height50, "", "");
    sdk->RequestBanner("hidden", Position::TopLeft, Size::Width320Height50, "", "");
    sdk->HideBanner("hidden");
    sdk->RequestInterstitial("inter", "", "");
    engine::test::Step(world, 61);
    sdk->ShowInterstitial("inter");
    OverlayViews::Advance(0);
    const std::vector<OverlayViews::View> views = OverlayViews::Current();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].kind, OverlayViews::Kind::Banner);
    EXPECT_EQ(views[0].title, "Ad");
    EXPECT_EQ(views[0].detail, "b");
    EXPECT_FALSE(views[0].closeControl);
    EXPECT_FLOAT_EQ(views[0].rect.center.x + views[0].rect.size.x / 2, 1280);
    EXPECT_FLOAT_EQ(views[0].rect.center.y + views[0].rect.size.y / 2, 720);
    EXPECT_FLOAT_EQ(views[0].rect.size.x, 320);
    EXPECT_EQ(views[1].kind, OverlayViews::Kind::FullScreen);

    // A top banner is drawn in the same bottom strip, on its own side.
    const engine::UiRect top =
        SimulatedAdViews::BannerRect({"t", Position::TopLeft, Size::Width320Height50});
    EXPECT_FLOAT_EQ(top.center.x - top.size.x / 2, 0);
    EXPECT_FLOAT_EQ(top.center.y + top.size.y / 2, 720);
    EXPECT_FLOAT_EQ(top.size.y, 50);

    const engine::UiRect big =
        SimulatedAdViews::BannerRect({"b", Position::TopCenter, Size::Width300Height250});
    EXPECT_FLOAT_EQ(big.size.x, 300);
    EXPECT_FLOAT_EQ(big.size.y, 250);
    EXPECT_GT(big.center.y - big.size.y / 2, 0) << "below the HUD's top row";
}

}  // namespace
