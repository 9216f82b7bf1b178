/*
 * Checks how the field grows from stage to stage, for single points and for the rectangle in which
 * enemies may move. Both spread out from the centre (320, 450) of the 640 by 900 base field,
 * doubling with each stage. adjustPosition is given its stage, while setEnemyMovableRect reads
 * stageNumber, which must therefore be set before the call.
 */
#include "GameFixture.h"

#include <climits>

namespace {

using engine::Rect;
using engine::Vec2;
using game_testing::GameFixture;

class FieldGeometry : public GameFixture {};

// The result is p + (p − centre) · (f − 1) with f = 2^(stage − 1). For (100, 200) at stage 3, f is
// 4: x = 100 − 220 · 3 = −560 and y = 200 − 250 · 3 = −550.
TEST_F(FieldGeometry, EachStageDoublesTheFieldAboutItsCentre) {
    struct Case {
        Vec2 point;
        int stage;
        Vec2 expected;
    };
    // Held as a double so that the products below neither overflow an int nor get rounded before
    // the final cast to float.
    const double saturated = INT_MAX;
    for (const Case& c : {
             Case{{0, 0}, 1, {0, 0}},
             Case{{640, 900}, 1, {640, 900}},
             Case{{100, 200}, 1, {100, 200}},
             Case{{0, 0}, 2, {-320, -450}},
             Case{{640, 900}, 2, {960, 1350}},
             Case{{100, 200}, 3, {-560, -550}},
             Case{{0, 0},
                  31,
                  {static_cast<float>(-320.0 * (1073741824.0 - 1)),
                   static_cast<float>(-450.0 * (1073741824.0 - 1))}},
             // 2^31 and beyond stop at the int limit instead of wrapping round.
             Case{{640, 900},
                  32,
                  {static_cast<float>(320.0 * saturated + 320), static_cast<float>(450.0 * saturated + 450)}},
             Case{{0, 0},
                  1000,
                  {static_cast<float>(-320.0 * (saturated - 1)),
                   static_cast<float>(-450.0 * (saturated - 1))}},
         }) {
        SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ") at stage " << c.stage);
        EXPECT_EQ(gm().adjustPosition(c.point, c.stage), c.expected);
    }
}

TEST_F(FieldGeometry, TheCentreStaysAtEveryStage) {
    for (int stage : {1, 2, 15, 31, 32, 33, 64, INT_MAX}) {
        SCOPED_TRACE(stage);
        // The offset from the centre is zero, so the factor drops out, even at stages where
        // 2^(stage − 1) no longer fits an int.
        EXPECT_EQ(gm().adjustPosition({320, 450}, stage), Vec2(320, 450));
    }
}

TEST_F(FieldGeometry, TheMovableRectIsTheStagesField) {
    EXPECT_EQ(gm().enemyMovableRect, Rect(0, 0, 640, 900)); // set by the reset
    gm().stageNumber = 2;
    gm().setEnemyMovableRect();
    EXPECT_EQ(gm().enemyMovableRect, Rect(-320, -450, 1280, 1800));
    gm().stageNumber = 40;
    gm().setEnemyMovableRect();
    // Floats this large are too coarse for exact values, so the test checks size, position and
    // proportions. A factor of INT_MAX would give a width of about 1.37e12 and a left edge near
    // −6.9e11.
    const Rect r = gm().enemyMovableRect;
    EXPECT_GT(r.size.width, 1e12f);
    EXPECT_LT(r.origin.x, -6e11f);
    EXPECT_TRUE(r.containsPoint({320, 450}));
    EXPECT_NEAR(r.size.height / r.size.width, 900.0 / 640.0, 1e-5);
}

} // namespace
