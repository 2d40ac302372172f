// The damage arc: each of the sixteen pictures is a thin arc on the ring, centred on its
// sixteenth of the turn (clockwise from the top) and clear everywhere else.

#include "frontend/FeedbackSprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// The alpha at `degrees` clockwise from the top, `radius` (0..1) out from the centre.
int AlphaAt(const FeedbackSprites::Picture& p, float degrees, float radius) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    const int x = static_cast<int>((1 + radius * std::sin(a)) / 2 * p.side);
    const int y = static_cast<int>((1 - radius * std::cos(a)) / 2 * p.side);
    return p.rgba[(static_cast<size_t>(y) * p.side + x) * 4 + 3];
}

TEST(FeedbackSpritesTest, EachDamageArcShowsOnlyItsOwnSixteenth) {
    for (int k = 0; k < 16; ++k) {
        const auto picture = FeedbackSprites::Draw("damage_arc_" + std::to_string(k));
        ASSERT_TRUE(picture) << k;
        const float centre = 22.5f * static_cast<float>(k);
        EXPECT_GT(AlphaAt(*picture, centre, 0.88f), 200) << k;
        for (float away = 45; away <= 180; away += 15) {
            EXPECT_EQ(AlphaAt(*picture, centre + away, 0.88f), 0) << k << " +" << away;
            EXPECT_EQ(AlphaAt(*picture, centre - away, 0.88f), 0) << k << " -" << away;
        }
        EXPECT_EQ(AlphaAt(*picture, centre, 0.6f), 0) << k << ": inside the ring";
    }
}

}  // namespace
