#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "kit/KitTypes.h"
#include "kit/ads/SimulatedAnalyticsSdk.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/KitSdkTestReset.h"
#include "tests/support/TraceDetails.h"

namespace {

using nlohmann::json;
using Status = AnalyticsSdk::DependencyStatus;

class SimulatedAnalyticsSdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::test::ResetKitSdkState();
        engine::ResetEngineErrorCount();
        sdk = SimulatedAnalyticsSdk::Installed();
        ASSERT_NE(sdk, nullptr);
    }
    void TearDown() override {
        engine::test::ClearKitSdkState();
    }

    engine::World world;
    SimulatedAnalyticsSdk* sdk = nullptr;
};

TEST_F(SimulatedAnalyticsSdkTest, CheckIsDoneOnTheNextFrameWithTheConfiguredStatus) {
    struct Case {
        std::optional<json> setting;
        Status status;
        size_t errors;
    };
    // The last two rows are bad values, an unknown word and a number in place of a string. Both
    // fall back to Available and count one error, while an unset key gives Available with none.
    const Case cases[] = {
        {std::nullopt, Status::Available, 0},
        {json("unavailable_missing"), Status::UnavailableMissing, 0},
        {json("unavailable_update_required"), Status::UnavailableUpdateRequired, 0},
        {json("missing"), Status::Available, 1},
        {json(3), Status::Available, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting->dump() : "unset");
        engine::TypeRegistry::ResetStatics();
        engine::Settings::ResetForTests();
        engine::ResetEngineErrorCount();
        sdk = SimulatedAnalyticsSdk::Installed();
        if (c.setting)
            engine::Settings::Override(std::string(SimulatedAnalyticsSdk::kDependencyStatusKey),
                                       *c.setting);
        engine::test::Step(world);
        std::shared_ptr<const AnalyticsSdk::DependencyCheck> first = sdk->CheckDependencies();
        // Two checks in one frame finish together and count as two, yet a bad setting still adds
        // one error, not one per check.
        std::shared_ptr<const AnalyticsSdk::DependencyCheck> second = sdk->CheckDependencies();
        EXPECT_FALSE(first->IsDone()) << "not in the frame it was asked";
        EXPECT_EQ(first->Status(), std::nullopt);
        engine::test::Step(world);
        ASSERT_TRUE(first->IsDone());
        EXPECT_EQ(first->Status(), c.status);
        EXPECT_EQ(second->Status(), c.status);
        EXPECT_EQ(sdk->CheckCount(), 2);
        EXPECT_EQ(engine::EngineErrorCount(), c.errors) << "a bad setting is reported once";
    }
}

TEST_F(SimulatedAnalyticsSdkTest, CallsAreTracedAndCollectionFollowsTheSwitch) {
    EXPECT_FALSE(sdk->IsCollectionEnabled());
    sdk->CheckDependencies();
    sdk->SetAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(sdk->IsCollectionEnabled());
    sdk->SetAnalyticsCollectionEnabled(false);
    EXPECT_FALSE(sdk->IsCollectionEnabled());
    EXPECT_EQ(engine::test::TraceDetails("sdk"),
              (std::vector<json>{{{"call", "analytics_check"}},
                                 {{"call", "analytics_enable"}, {"enabled", true}},
                                 {{"call", "analytics_enable"}, {"enabled", false}}}));

    // Switched on first, so that the false read after the reset can only come from new state. The
    // check count was 1 by then and must be back at 0 too.
    sdk->SetAnalyticsCollectionEnabled(true);
    engine::TypeRegistry::ResetStatics();
    ASSERT_NE(SimulatedAnalyticsSdk::Installed(), nullptr);
    EXPECT_FALSE(SimulatedAnalyticsSdk::Installed()->IsCollectionEnabled()) << "a fresh SDK";
    EXPECT_EQ(SimulatedAnalyticsSdk::Installed()->CheckCount(), 0);
}

}  // namespace
