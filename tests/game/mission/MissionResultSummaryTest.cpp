// The figures of the result dialogs: durations, accuracy and the star rating.

#include <gtest/gtest.h>

#include "game/mission/MissionResultSummary.h"
#include "game/mission/MissionTally.h"

namespace {

using S = MissionResultSummary;

TEST(MissionResultSummaryTest, DurationsReadAsMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(S::Duration(0), "0:00");
    EXPECT_EQ(S::Duration(9.4), "0:09");
    EXPECT_EQ(S::Duration(75.4), "1:15");
    EXPECT_EQ(S::Duration(599.6), "10:00");
    EXPECT_EQ(S::Duration(-3), "0:00");
}

TEST(MissionResultSummaryTest, AccuracyIsTheShareOfShotsThatStruckATarget) {
    EXPECT_EQ(S::AccuracyText(0, 0), "-");
    EXPECT_EQ(S::AccuracyText(1, 3), "33 %");
    EXPECT_EQ(S::AccuracyText(2, 3), "67 %");
    EXPECT_EQ(S::AccuracyText(5, 5), "100 %");
    EXPECT_EQ(S::AccuracyText(7, 5), "100 %") << "never above all shots";
}

TEST(MissionResultSummaryTest, StarsWeighTheTimeLeftAndTheHealthLeft) {
    struct Case {
        double health, left, allowance;
        bool clock;
        int stars;
    };
    const Case cases[] = {
        {1.0, 40, 60, true, 3}, {0.5, 30, 60, true, 3}, {0.49, 30, 60, true, 2},
        {1.0, 29, 60, true, 2}, {0.2, 10, 60, true, 1}, {0.0, 0, 0, true, 1},
        {0.9, 0, 0, false, 3},  {0.6, 0, 0, false, 2},  {0.3, 100, 200, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::Stars(c.health, c.left, c.allowance, c.clock), c.stars)
            << c.health << " health, " << c.left << " of " << c.allowance << " s left";
    }
    EXPECT_EQ(S::StarsText(2), "\u2605\u2605\u2606");
}

TEST(MissionResultSummaryTest, TheFirstReasonOfAFailureStays) {
    MissionTally::Reset();
    EXPECT_EQ(MissionTally::FailureReason(), MissionTally::Failure::None);
    MissionTally::NoteFailure(MissionTally::Failure::RunnerEscaped);
    MissionTally::NoteFailure(MissionTally::Failure::Killed);
    EXPECT_EQ(MissionTally::FailureReason(), MissionTally::Failure::RunnerEscaped);
    MissionTally::Reset();
    EXPECT_EQ(MissionTally::FailureReason(), MissionTally::Failure::None);
}

}  // namespace
