// Sprites cut from textures: what they keep, and the rectangles, pivots and scales they refuse.

#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/Texture.h"

namespace engine::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The weak pointer watches the texture without owning it. Once the test drops its own pointer the
// sprite is what keeps the texture alive, and dropping the sprite must free it.
TEST(SpriteTest, FromTextureTakesTheWholeTextureAndKeepsItAlive) {
    auto texture = std::make_shared<Texture>(256, 64);
    std::weak_ptr<const Texture> watch = texture;
    std::shared_ptr<Sprite> sprite = Sprite::FromTexture(texture, {0.5f, 0.5f}, 128);
    texture.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(sprite->GetTexture(), watch.lock());
    EXPECT_EQ(sprite->GetRect(), (Sprite::Rect{0, 0, 256, 64}));
    EXPECT_EQ(sprite->GetPivot(), (Sprite::Pivot{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), 128);
    // Pixels divided by pixels per unit: 256 / 128 = 2 wide and 64 / 128 = 0.5 high.
    EXPECT_FLOAT_EQ(sprite->UnitWidth(), 2);
    EXPECT_FLOAT_EQ(sprite->UnitHeight(), 0.5f);
    sprite.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(SpriteTest, PartOfATextureWithAPivotOutsideItsRectangle) {
    auto texture = std::make_shared<Texture>(8, 8);
    // The rectangle ends at 4 + 4 = 8 and 2 + 6 = 8, exactly on the texture's edges, which is
    // still allowed. The pivot is a fraction of the rectangle and may lie beyond it, as 1.5 does.
    auto sprite = Sprite::Create(texture, {4, 2, 4, 6}, {0, 1.5f}, 2);
    EXPECT_EQ(sprite->GetRect(), (Sprite::Rect{4, 2, 4, 6}));
    EXPECT_EQ(sprite->GetPivot(), (Sprite::Pivot{0, 1.5f}));
    // 6 pixels at 2 per unit.
    EXPECT_FLOAT_EQ(sprite->UnitHeight(), 3);
    // The defaults: centred, 100 pixels per unit.
    auto plain = Sprite::Create(texture, {0, 0, 8, 8});
    EXPECT_EQ(plain->GetPivot(), (Sprite::Pivot{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(plain->PixelsPerUnit(), Sprite::kDefaultPixelsPerUnit);
}

struct BadCase {
    const char* name;
    Sprite::Rect rect;
    Sprite::Pivot pivot;
    float pixelsPerUnit;
    const char* mentions;
};

// Each row breaks one rule. NegativeHeight would end at 4 - 2 = 2, within the texture, so only the
// size check can refuse it; PastTheRightEdge ends at 6 + 4 = 10 and PastTheBottomRow at 5 + 4 = 9,
// both over 8.
const BadCase kBadCases[] = {
    {"EmptyWidth", {0, 0, 0, 4}, {}, 100, "empty"},
    {"NegativeHeight", {0, 4, 4, -2}, {}, 100, "empty"},
    {"NaNOrigin", {kNaN, 0, 4, 4}, {}, 100, "not finite"},
    {"InfiniteSize", {0, 0, kInf, 4}, {}, 100, "not finite"},
    {"PastTheRightEdge", {6, 0, 4, 4}, {}, 100, "outside the 8x8 texture"},
    {"PastTheBottomRow", {0, 5, 4, 4}, {}, 100, "outside"},
    {"LeftOfTheTexture", {-1, 0, 4, 4}, {}, 100, "outside"},
    {"NaNPivot", {0, 0, 4, 4}, {kNaN, 0.5f}, 100, "pivot"},
    {"ZeroPixelsPerUnit", {0, 0, 4, 4}, {}, 0, "pixels per unit"},
    {"NegativePixelsPerUnit", {0, 0, 4, 4}, {}, -128, "pixels per unit"},
    {"InfinitePixelsPerUnit", {0, 0, 4, 4}, {}, kInf, "pixels per unit"},
};

TEST(SpriteTest, RefusesBadRectanglesPivotsAndScales) {
    auto texture = std::make_shared<Texture>(8, 8);
    for (const BadCase& c : kBadCases) {
        // Caught by hand because the message is checked as well as the type: it has to name the
        // rule that was broken.
        try {
            Sprite::Create(texture, c.rect, c.pivot, c.pixelsPerUnit);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    // A null texture is refused by both factories with the same exception type as a bad rectangle.
    EXPECT_THROW(Sprite::Create(nullptr, {0, 0, 1, 1}), std::invalid_argument);
    EXPECT_THROW(Sprite::FromTexture(nullptr), std::invalid_argument);
    // A 0x0 texture has no pixels to show.
    EXPECT_THROW(Sprite::FromTexture(std::make_shared<Texture>()), std::invalid_argument);
}

}  // namespace
}  // namespace engine::test
