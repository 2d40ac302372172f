// The screen effects' pass size: a blur is worked out at half the target's size (rounded
// up, never empty), every other effect at the full size, pixel for pixel.

#include "frontend/PostEffects.h"

#include <gtest/gtest.h>

namespace {

TEST(PostEffectsTest, OnlyABlurIsWorkedOutAtHalfTheSize) {
    PostEffects::Settings sharp;
    sharp.greyscale = 1;
    sharp.vignette = 0.5f;
    sharp.chromaticAberration = 0.5f;
    EXPECT_EQ(PostEffects::PassSize(sharp, 1280, 720), (PostEffects::Size{1280, 720}));
    EXPECT_EQ(PostEffects::PassSize({}, 845, 475), (PostEffects::Size{845, 475}));

    PostEffects::Settings blurred = sharp;
    blurred.blurRadius = 2;
    EXPECT_EQ(PostEffects::PassSize(blurred, 1280, 720), (PostEffects::Size{640, 360}));
    EXPECT_EQ(PostEffects::PassSize(blurred, 845, 475), (PostEffects::Size{423, 238}));
    EXPECT_EQ(PostEffects::PassSize(blurred, 1, 1), (PostEffects::Size{1, 1}));
}

}  // namespace
