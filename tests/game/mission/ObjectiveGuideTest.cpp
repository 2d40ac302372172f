#include "game/mission/ObjectiveGuide.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* object;
    const char* spoken;
};

class SpokenNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SpokenNameTest, ReadsAsAPlayerWouldSayIt) {
    EXPECT_EQ(ObjectiveGuide::SpokenName(GetParam().object), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(
    LevelObjects, SpokenNameTest,
    ::testing::Values(NameCase{"L1_FuelBarrel", "fuel barrel"}, NameCase{"L0_CP_Jeep", "jeep"},
                      NameCase{"L3_CP_SignalBox", "signal box"},
                      NameCase{"L1_Checkpoint2", "checkpoint"}, NameCase{"L10_CP3", "checkpoint"},
                      NameCase{"L9_CP_APC", "APC"}, NameCase{"Carry_Medic", "medic"},
                      NameCase{"L1_CP_Final", "final checkpoint"},
                      NameCase{"L2_CellLock", "cell lock"}, NameCase{"Generator", "generator"}));

}  // namespace
