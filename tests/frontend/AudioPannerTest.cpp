#include <gtest/gtest.h>

#include "frontend/AudioPanner.h"

namespace {

TEST(AudioPannerTest, FullWithinMinDistanceThenInverseAndSilentFromMaxDistance) {
    struct Case {
        float distance;
        float gain;
    };
    // min 10, max 200: the last quarter (150..200) also fades linearly to nothing.
    const Case cases[] = {{0, 1},       {10, 1},          {20, 0.5f}, {100, 0.1f},
                          {150, 1 / 15.0f}, {175, 1 / 17.5f * 0.5f}, {200, 0}, {500, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(AudioPanner::Attenuation(c.distance, 10, 200), c.gain, 1e-4f) << c.distance;
}

TEST(AudioPannerTest, PansByTheSideAcrossTheListenersRightAndKeepsFlatSoundsFlat) {
    const AudioPanner::Listener ear{{5, 0, 5}, {0, 0, -1}};  // facing -x: his right is -z
    const AudioPanner::Gains flat = AudioPanner::For(ear, {}, 0.6f);
    EXPECT_FLOAT_EQ(flat.left, 0.6f);
    EXPECT_FLOAT_EQ(flat.right, 0.6f);
    const AudioPanner::Gains onRight = AudioPanner::For(ear, {true, {5, 0, 1}, 5, 100}, 1);
    EXPECT_NEAR(onRight.left, 0, 1e-4f);
    EXPECT_NEAR(onRight.right, 1, 1e-4f);
    const AudioPanner::Gains onLeft = AudioPanner::For(ear, {true, {5, 0, 25}, 5, 100}, 0.5f);
    EXPECT_NEAR(onLeft.left, 0.5f * 0.25f, 1e-4f);
    EXPECT_NEAR(onLeft.right, 0, 1e-4f);
    const AudioPanner::Gains ahead = AudioPanner::For(ear, {true, {0, 0, 5}, 5, 100}, 1);
    EXPECT_NEAR(ahead.left, 1, 1e-4f);
    EXPECT_NEAR(ahead.right, 1, 1e-4f);
    const AudioPanner::Gains onTop = AudioPanner::For(ear, {true, {5, 0, 5}, 5, 100}, 1);
    EXPECT_NEAR(onTop.left, 1, 1e-4f);
    EXPECT_NEAR(onTop.right, 1, 1e-4f);
}

}  // namespace
