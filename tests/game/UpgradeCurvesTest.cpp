/*
 * Pins the three upgrade curves, for move speed, growth rate and small light radius, and the
 * setters that store scaled curve values. A curve is a step function of d, its own level minus 5 ×
 * n, so raising n by one cancels five levels. The setters multiply the curve value by a factor and
 * keep the result only if it beats the stored one, so earlier calls influence later ones until
 * resetGameParameter.
 */
#include "GameFixture.h"

namespace {

using game_testing::GameFixture;

class UpgradeCurves : public GameFixture {};

TEST_F(UpgradeCurves, EachCurveStepsAtTheSameThresholdsOfLevelMinusFiveN) {
    struct Case {
        int level;
        int n;
        float speed;
        float growth;
        float light;
    };
    // Each band at both of its ends where it has two, reached through the level and through n.
    for (const Case& c : {
             // Speed and growth keep falling down to d = −4, while the light already rests at 1.5
             // from d = 1. Beyond the ends the values stay flat: n = 100 gives d = −499 and the
             // same result as −4.
             Case{1, 0, 2.5f, 0.15f, 1.5f},    // d = 1
             Case{5, 1, 2.0f, 0.14f, 1.5f},    // d = 0
             Case{4, 1, 1.9f, 0.13f, 1.5f},    // d = −1
             Case{3, 1, 1.8f, 0.12f, 1.5f},    // d = −2
             Case{2, 1, 1.7f, 0.11f, 1.5f},    // d = −3
             Case{1, 1, 1.5f, 0.10f, 1.5f},    // d = −4
             Case{1, 100, 1.5f, 0.10f, 1.5f},  // far behind
             Case{2, 0, 3.0f, 0.16f, 1.7f},    // d = 2
             Case{3, 0, 3.5f, 0.17f, 1.9f},    // d = 3
             Case{4, 0, 4.0f, 0.18f, 2.0f},    // d = 4
             Case{5, 0, 4.5f, 0.19f, 2.2f},    // d = 5
             Case{16, 2, 4.5f, 0.19f, 2.2f},   // d = 6
             Case{7, 0, 5.0f, 0.20f, 2.4f},    // d = 7
             Case{9, 0, 5.0f, 0.20f, 2.4f},    // d = 9
             Case{10, 0, 5.5f, 0.21f, 2.6f},   // d = 10
             Case{19, 0, 5.5f, 0.21f, 2.6f},   // d = 19
             Case{20, 0, 6.0f, 0.22f, 2.7f},   // d = 20
             Case{34, 1, 6.0f, 0.22f, 2.7f},   // d = 29
             Case{30, 0, 6.5f, 0.23f, 2.8f},   // d = 30
             Case{49, 0, 6.5f, 0.23f, 2.8f},   // d = 49
             Case{50, 0, 7.0f, 0.25f, 3.0f},   // d = 50
             Case{130, 16, 7.0f, 0.25f, 3.0f}, // d = 50 through n
             Case{1000, 0, 7.0f, 0.25f, 3.0f}, // far ahead
         }) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " n " << c.n);
        // The three curve levels are equal, so one row checks all three curves at the same d. Body
        // size stays at 1 because these curves do not depend on it.
        setLevels(1, c.level, c.level, c.level);
        EXPECT_EQ(gm().calculateMoveSpeed(c.n), c.speed);
        EXPECT_EQ(gm().calculatePlayerGrowthRate(c.n), c.growth);
        EXPECT_EQ(gm().calculateSmallLightRadius(c.n), c.light);
    }
}

TEST_F(UpgradeCurves, EachCurveReadsItsOwnLevel) {
    // Only the second level is high, so growth and light must stay at their d = 1 values; a curve
    // reading the wrong level would show up here.
    setLevels(1, 50, 1, 1);
    EXPECT_EQ(gm().calculateMoveSpeed(0), 7.0f);
    EXPECT_EQ(gm().calculatePlayerGrowthRate(0), 0.15f);
    EXPECT_EQ(gm().calculateSmallLightRadius(0), 1.5f);
    setLevels(1, 1, 1, 4);
    EXPECT_EQ(gm().calculateSmallLightRadius(0), 2.0f);
}

TEST_F(UpgradeCurves, TheSettersKeepTheLargestValueSinceTheReset) {
    setLevels(1, 50, 50, 1);
    EXPECT_TRUE(gm().setMoveSpeedLevel(1.0f, 0));
    EXPECT_EQ(gm().moveSpeed, 7.0f);
    // 0.5 × 7.0 = 3.5 is below the stored 7.0, so the setter returns false and leaves the field
    // alone.
    EXPECT_FALSE(gm().setMoveSpeedLevel(0.5f, 0));
    EXPECT_EQ(gm().moveSpeed, 7.0f);
    EXPECT_FALSE(gm().setMoveSpeedLevel(1.0f, 0)); // equal does not grow
    EXPECT_TRUE(gm().setMoveSpeedLevel(2.0f, 0));
    EXPECT_EQ(gm().moveSpeed, 14.0f);

    EXPECT_FALSE(gm().setPlayerGrowthLevel(0.2f, 0)); // 0.05 is below the start value 0.1
    EXPECT_EQ(gm().playerGrowthRate, 0.1f);
    EXPECT_TRUE(gm().setPlayerGrowthLevel(2.0f, 0));
    EXPECT_EQ(gm().playerGrowthRate, 0.5f);

    // The reset puts speed back to 0 but growth to 0.1, so growth has a floor that a small factor
    // cannot get under.
    gm().resetGameParameter();
    EXPECT_EQ(gm().moveSpeed, 0);
    EXPECT_EQ(gm().playerGrowthRate, 0.1f);
}

TEST_F(UpgradeCurves, TheSmallLightCoversTwoAndAHalfPlayerRadiiScaled) {
    gm().playerRadius = 80;
    // 80 × 2.5 × 1.75 = 350. These factors are exact in binary, so comparing floats for equality
    // is sound.
    EXPECT_EQ(gm().setSmallLightRadius(), 80 * 2.5f * 1.75f);
    EXPECT_EQ(gm().smallLightRadius, 350.0f);
}

} // namespace
