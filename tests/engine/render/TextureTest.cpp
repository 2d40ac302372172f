// Textures: made at a size, then replaced whole by a decoded PNG.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/render/Texture.h"
#include "tests/engine/services/PngTestWriter.h"

namespace engine::test {
namespace {

using W = PngTestWriter;

TEST(TextureTest, StartsTransparentAtItsSize) {
    Texture texture(512, 512);
    EXPECT_EQ(texture.Width(), 512);
    EXPECT_EQ(texture.Height(), 512);
    // Four bytes per pixel, in RGBA order.
    ASSERT_EQ(texture.Pixels().size(), 512u * 512u * 4u);
    EXPECT_EQ(texture.Pixel(511, 511), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    // Valid indices run from 0 to size - 1, so the width itself is already out of range.
    EXPECT_THROW(texture.Pixel(512, 0), std::out_of_range);
    EXPECT_THROW(texture.Pixel(0, -1), std::out_of_range);
    EXPECT_THROW(Texture(-1, 4), std::invalid_argument);
    EXPECT_THROW(Texture(4, Texture::kMaxSide + 1), std::invalid_argument);
}

TEST(TextureTest, LoadImageTakesTheImagesSizeAndPixels) {
    Texture texture(512, 512);
    std::string error;
    // Each row holds three RGB pixels. Pixel (2, 1) is therefore the last three bytes of the
    // second row, 16, 17 and 18, and an alpha of 255 is added because the image has none.
    ASSERT_TRUE(texture.LoadImage(
        W::Make(3, 2, 8, W::kRgb,
                {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}}),
        &error))
        << error;
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_EQ(texture.Pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(texture.Pixel(0, 0), (std::array<std::uint8_t, 4>{1, 2, 3, 255}));
    EXPECT_EQ(texture.Pixel(2, 1), (std::array<std::uint8_t, 4>{16, 17, 18, 255}));
}

TEST(TextureTest, FailedLoadLeavesTheTextureAsItWas) {
    Texture texture(2, 1);
    // Loads real pixels first: with a blank texture, a failed load that wiped the content would go
    // unnoticed. The error argument may be left out.
    ASSERT_TRUE(texture.LoadImage(W::Make(2, 1, 8, W::kGrey, {{40, 80}})));
    const std::vector<std::uint8_t> before = texture.Pixels();

    std::string error;
    // Nine bytes, one more than a PNG signature, so it is the content and not the length that gets
    // refused.
    const std::vector<std::uint8_t> notPng = {'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'};
    EXPECT_FALSE(texture.LoadImage(notPng, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Height(), 1);
    EXPECT_EQ(texture.Pixels(), before);
}

}  // namespace
}  // namespace engine::test
