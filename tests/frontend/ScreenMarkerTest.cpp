// Where the waypoint's marker goes: on its point in view, else at the edge towards it.

#include "frontend/ScreenMarker.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kW = 1280, kH = 720, kMargin = 40;

ScreenMarker From(Vector3 point, float yaw = 0) {
    return ScreenMarker::Place({0, 0, 0}, Quaternion::Euler(0, yaw, 0), 60, kW, kH,
                               {kMargin, kMargin, kMargin, kMargin}, point);
}

TEST(ScreenMarkerTest, APointAheadSitsOnItsProjection) {
    const ScreenMarker ahead = From({0, 0, 10});
    EXPECT_TRUE(ahead.inView);
    EXPECT_NEAR(ahead.x, kW / 2, 0.5f);
    EXPECT_NEAR(ahead.y, kH / 2, 0.5f);
    const ScreenMarker upRight = From({1, 1, 10});
    EXPECT_TRUE(upRight.inView);
    EXPECT_GT(upRight.x, kW / 2);
    EXPECT_LT(upRight.y, kH / 2);  // y grows downwards
}

struct EdgeCase {
    const char* name;
    Vector3 point;
    float yaw;
    float x, y;  // the edge it must sit on (-1: any)
    const char* arrow;
};

class ScreenMarkerEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ScreenMarkerEdgeTest, AnUnseenPointIsHeldAtTheEdgeTowardsIt) {
    const EdgeCase& c = GetParam();
    const ScreenMarker m = From(c.point, c.yaw);
    EXPECT_FALSE(m.inView);
    if (c.x >= 0) {
        EXPECT_NEAR(m.x, c.x, 0.5f);
    }
    if (c.y >= 0) {
        EXPECT_NEAR(m.y, c.y, 0.5f);
    } else {
        EXPECT_GT(m.y, kH / 2);
    }
    EXPECT_GE(m.x, kMargin - 0.5f);
    EXPECT_LE(m.x, kW - kMargin + 0.5f);
    EXPECT_GE(m.y, kMargin - 0.5f);
    EXPECT_LE(m.y, kH - kMargin + 0.5f);
    EXPECT_STREQ(ScreenMarker::Arrow(m.angle), c.arrow);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, ScreenMarkerEdgeTest,
    ::testing::Values(EdgeCase{"FarRight", {50, 0, 10}, 0, kW - kMargin, kH / 2, "\u25b6"},
                      EdgeCase{"FarLeft", {-50, 0, 10}, 0, kMargin, kH / 2, "\u25c0"},
                      EdgeCase{"HighAbove", {0, 50, 10}, 0, kW / 2, kMargin, "\u25b2"},
                      // Turned round, +x is on the left: behind and left shows on the left
                      // edge, below the middle (turn round).
                      EdgeCase{"BehindLeft", {10, 0, 10}, 180, kMargin, -1, "\u25c0"},
                      EdgeCase{"StraightBehind", {0, 0, -10}, 0, kW / 2, kH - kMargin,
                               "\u25bc"}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame may be deeper on one side (the interface's corners): the marker keeps to it.
TEST(ScreenMarkerTest, UnevenInsetsHoldTheMarkerInsideThem) {
    const ScreenMarker below = ScreenMarker::Place({0, 0, 0}, Quaternion::Identity(), 60, kW, kH,
                                                   {10, 20, 30, 200}, {0, 0, -10});
    EXPECT_FALSE(below.inView);
    EXPECT_NEAR(below.y, kH - 200, 0.5f);
    const ScreenMarker low = ScreenMarker::Place({0, 0, 0}, Quaternion::Identity(), 60, kW, kH,
                                                 {10, 20, 30, 200}, {0, -4, 10});
    EXPECT_FALSE(low.inView) << "inside the screen but under the bottom inset";
    EXPECT_NEAR(low.y, kH - 200, 0.5f);
}

}  // namespace
