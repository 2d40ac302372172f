// The enemy soldiers' skill by difficulty: each step from Easy to Hard reacts sooner, aims
// better, hurts more and presses on harder; an unknown label leaves the kit's plain skill.

#include "game/combat/EnemySkill.h"

#include <gtest/gtest.h>

namespace {

TEST(EnemySkillTest, RisesFromEasyToHard) {
    const CombatSkill steps[] = {EnemySkill::ForMode("Easy"), EnemySkill::ForMode("Medium"),
                                 EnemySkill::ForMode("Hard")};
    for (int k = 0; k < 2; ++k) {
        const CombatSkill& lower = steps[k];
        const CombatSkill& higher = steps[k + 1];
        EXPECT_GT(lower.reaction, higher.reaction) << k;
        EXPECT_LT(lower.accuracy, higher.accuracy) << k;
        EXPECT_LT(lower.damage, higher.damage) << k;
        EXPECT_LT(lower.aggression, higher.aggression) << k;
    }
}

TEST(EnemySkillTest, AnUnknownLabelIsThePlainSkill) {
    for (const char* label : {"", "hard", "Expert"}) {
        const CombatSkill skill = EnemySkill::ForMode(label);
        EXPECT_EQ(skill.reaction, CombatSkill{}.reaction) << label;
        EXPECT_EQ(skill.accuracy, CombatSkill{}.accuracy) << label;
        EXPECT_EQ(skill.damage, CombatSkill{}.damage) << label;
        EXPECT_EQ(skill.aggression, CombatSkill{}.aggression) << label;
        EXPECT_EQ(skill.shooters, CombatSkill{}.shooters) << label;
    }
}

}  // namespace
