/*
 * Checks the player's body: which state changes are accepted, when animations end, how a step
 * moves it, and how meals and bites change its scale. setBodyAnimation() is the gate for state
 * changes, and the eating, biting and laughing calls work together with it. Timed effects need
 * step(), with durations turned into frames by framesOf(). Stage number, growth rate,
 * invincibility and the stage-change flag are read or set through gm(), so tests that loop over
 * cases set the ones they depend on again.
 */
#include "PlayerFixture.h"
#include "engine/text/Label.h"

#include <cmath>

namespace {

using creatures_testing::PlayerFixture;
using Enums::PlayerAnimationType;

// framesOf() takes off 1e-6 before rounding up, so that a product a hair above a whole number,
// such as 18.0000000001, gives 18 frames and not 19.
class PlayerBody : public PlayerFixture {
protected:
    /// Frames of 1/60 s for a duration, rounded up.
    static int framesOf(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-6)); }
    std::string shownFrame() const {
        for (const char* name : {"chara_0_1.png", "chara_laugh.png", "chara_move_0.png", "chara_0_2.png"}) {
            if (player->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(name))) {
                return name;
            }
        }
        return "other";
    }
};

TEST_F(PlayerBody, theStateMachineFollowsItsGuards) {
    struct Case {
        PlayerAnimationType from, to, expected;
    };
    using namespace Enums;
    // A running state gives way only to certain others. Eat ignores Stop and Move but yields to
    // Eaten and Laugh; Laugh ignores Move and Eat but yields to Eaten and its own end. The three
    // end states accept the new state tried on them.
    for (const Case& c : {
             Case{Stop, Move, Move},
             Case{Move, Stop, Stop},
             Case{Move, Eat, Eat},
             Case{Eat, Stop, Eat},
             Case{Eat, Move, Eat},
             Case{Eat, Eaten, Eaten},
             Case{Eat, Laugh, Laugh},
             Case{Eaten, Stop, Eaten},
             Case{Eaten, Move, Eaten},
             Case{Eaten, Eat, Eaten},
             Case{Eaten, Laugh, Laugh},
             Case{Laugh, Move, Laugh},
             Case{Laugh, Eat, Laugh},
             Case{Laugh, Eaten, Eaten},
             Case{Laugh, LaughEnd, LaughEnd},
             Case{EatEnd, Move, Move},
             Case{EatenEnd, Stop, Stop},
             Case{LaughEnd, Eat, Eat},
         }) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // A fresh player per case, because the state left by the case before could refuse the
        // change to c.from.
        player->removeFromParent();
        player = addPlayer();
        player->setBodyAnimation(c.from);
        player->setBodyAnimation(c.to);
        EXPECT_EQ(player->getBodyAnimationType(), c.expected);
        EXPECT_EQ(player->getNoseAnimationType(), Player::noseTypeFor(c.expected));
    }
}

TEST_F(PlayerBody, debugTextAndColdSweatFollowTheState) {
    struct Case {
        PlayerAnimationType type;
        const char* text;
        bool sweat;
    };
    using namespace Enums;
    // One player passes through all the cases, so their order matters: each change must be one the
    // guards accept. Eat directly after Eaten would be refused, which is why the end states stand
    // in between.
    for (const Case& c : {Case{Move, "移動", false}, Case{Eaten, "食べられる開始", true},
                          Case{EatenEnd, "食べられる終了", false}, Case{Eat, "食事中", false},
                          Case{EatEnd, "食事終了", false}, Case{Laugh, "にっこり開始", false},
                          Case{LaughEnd, "にっこり終了", false}, Case{Stop, "停止", false}}) {
        player->setBodyAnimation(c.type);
        EXPECT_EQ(player->getStateLabel()->getString(), c.text);
        EXPECT_EQ(player->getColdSweatSprite()->isVisible(), c.sweat);
        EXPECT_EQ(player->getColdSweatSprite()->getNumberOfRunningActions(), c.sweat ? 1u : 0u);
    }
}

TEST_F(PlayerBody, aSecondStepWhileWalkingKeepsTheWalkRunning) {
    player->moveWithTouchPanel(0);
    engine::Action* walk = player->getActionByTag(Player::BodyAnimationTag);
    ASSERT_NE(walk, nullptr);
    step(3);
    player->moveWithTouchPanel(0.5f);
    // The same action object must still be there. A restart on each touch would keep throwing the
    // walk back to its beginning.
    EXPECT_EQ(player->getActionByTag(Player::BodyAnimationTag), walk);
}

TEST_F(PlayerBody, animationsEndOnTimeAndGiveBackTheFrameShownBefore) {
    struct Case {
        PlayerAnimationType start, end;
        double seconds;
    };
    // 3 × 29 × 0.03 is 2.61 s, or 156.6 frames, rounded up to 157; 6 × 9 × 0.05 is 2.7 s, or 162
    // frames. The state must hold one frame before that and have changed on the last.
    for (const Case& c : {Case{Enums::Eat, Enums::EatEnd, 3 * 29 * 0.03},
                          Case{Enums::Eaten, Enums::EatenEnd, 6 * 9 * 0.05}}) {
        SCOPED_TRACE(c.start);
        player->removeFromParent();
        player = addPlayer();
        player->setBodyAnimation(c.start);
        step(framesOf(c.seconds) - 1);
        EXPECT_EQ(player->getBodyAnimationType(), c.start);
        EXPECT_NE(shownFrame(), "chara_0_1.png");
        step();
        EXPECT_EQ(player->getBodyAnimationType(), c.end);
        EXPECT_EQ(shownFrame(), "chara_0_1.png");
        EXPECT_EQ(player->getActionByTag(Player::BodyAnimationTag), nullptr);
    }
}

TEST_F(PlayerBody, stopEndsTheWalkOnTheStandingFrame) {
    player->moveWithTouchPanel(0);
    step(4);
    EXPECT_NE(shownFrame(), "chara_0_1.png");
    player->stop();
    EXPECT_EQ(shownFrame(), "chara_0_1.png");
}

TEST_F(PlayerBody, aStepMovesBySpeedAndFacesTheWay) {
    gm().moveSpeed = 10;
    for (float angle : {0.0f, 1.0f, -2.5f}) {
        const engine::Vec2 before = player->getPosition();
        player->moveWithTouchPanel(angle);
        EXPECT_NEAR(player->getPositionX() - before.x, 10 * std::cos(angle), 1e-4);
        EXPECT_NEAR(player->getPositionY() - before.y, 10 * std::sin(angle), 1e-4);
        // The angle is in radians, the rotation in degrees with the sign reversed and an offset of
        // -100. For angle 1 the step is about (5.40, 8.41) and the rotation about -157.3.
        EXPECT_NEAR(player->getRotation(), -angle * 180 / M_PI - 100, 1e-3);
    }
}

TEST_F(PlayerBody, aSmileEndsAfterItsSecondUnlessLeftEarlier) {
    player->startLaugh();
    EXPECT_EQ(shownFrame(), "chara_laugh.png");
    step(framesOf(Common::playerLaughTime));
    EXPECT_EQ(player->getBodyAnimationType(), Enums::LaughEnd);
    EXPECT_EQ(shownFrame(), "chara_0_1.png");

    player->startLaugh();
    player->setBodyAnimation(Enums::Eaten);
    // The time of the abandoned smile runs out here. Its end must not fire any more, or it would
    // replace Eaten with LaughEnd.
    step(framesOf(Common::playerLaughTime));
    EXPECT_EQ(player->getBodyAnimationType(), Enums::Eaten);
}

/// Growth and shrinking on the field of a stage.
class PlayerSize : public PlayerBody {};

TEST_F(PlayerSize, eachMealGrowsBySizeStageAndGrowthRateUpToTheCap) {
    struct Case {
        const char* name;
        int stage;
        float scale, enemyScaling, growthRate, expected;
    };
    // The gain is meal size times growth rate, halved at stage 2: 0.5 + 0.3 × 0.1 = 0.53, but 1.0
    // + 2.0 × 0.1 / 2 = 1.1. The cap is 1.5 at stage 1, which cuts 1.55, and 6 at stage 3.
    for (const Case& c :
         {Case{"small meal", 1, 0.5f, 0.3f, 0.1f, 0.53f}, Case{"strong growth", 1, 0.5f, 1.0f, 0.4f, 0.9f},
          Case{"capped", 1, 1.45f, 1.0f, 0.1f, 1.5f},
          Case{"stage 2 halves the meal", 2, 1.0f, 2.0f, 0.1f, 1.1f},
          Case{"stage 3 cap", 3, 5.9f, 4.0f, 0.1f, 6.0f}}) {
        SCOPED_TRACE(c.name);
        player->removeFromParent();
        player = addPlayer();
        gm().stageNumber = c.stage;
        gm().playerGrowthRate = c.growthRate;
        player->setScale(c.scale);
        player->startPlayerEatEnemy(c.enemyScaling);
        step(framesOf(0.3));
        EXPECT_NEAR(player->getScale(), c.expected, 1e-5);
    }
}

TEST_F(PlayerSize, quickMealsAddUp) {
    gm().playerGrowthRate = 0.1f;
    player->setScale(0.5f);
    player->startPlayerEatEnemy(1.0f);
    step(5);
    player->startPlayerEatEnemy(1.0f);
    step(framesOf(0.3));
    // The second meal arrives while the first is still growing. It must add to the size the first
    // was heading for, 0.6, and not to the partly grown size of that moment.
    EXPECT_NEAR(player->getScale(), 0.7f, 1e-5);
}

TEST_F(PlayerSize, aBiteShrinksTo70PercentDownToTheFloorAndOnlyOnceInTheWindow) {
    struct Case {
        const char* name;
        int stage;
        float scale, expected;
    };
    // The floor doubles from 0.3 at stage 1 to 0.6 at stage 2. So 0.35 × 0.7 = 0.245 is raised to
    // 0.3, and 0.7 × 0.7 = 0.49 to 0.6.
    for (const Case& c :
         {Case{"70 percent", 1, 1.0f, 0.7f}, Case{"floor", 1, 0.35f, 0.3f},
          Case{"floor of stage 2", 2, 0.7f, 0.6f}, Case{"stage 2 above the floor", 2, 1.0f, 0.7f}}) {
        SCOPED_TRACE(c.name);
        player->removeFromParent();
        player = addPlayer();
        gm().playerInvincible = false;
        gm().stageNumber = c.stage;
        player->setScale(c.scale);
        player->startEnemyEatPlayer();
        EXPECT_NEAR(player->getScale(), c.expected, 1e-6);
        EXPECT_TRUE(gm().playerInvincible);
        step(30);
        // A second bite in the window neither shrinks nor restarts the damage state.
        engine::Action* damage = player->getActionByTag(Player::BodyAnimationTag);
        player->startEnemyEatPlayer();
        EXPECT_NEAR(player->getScale(), c.expected, 1e-6);
        EXPECT_EQ(player->getBodyAnimationType(), Enums::Eaten);
        EXPECT_EQ(player->getActionByTag(Player::BodyAnimationTag), damage);
        // With the 30 frames already run this stops one frame short of the window's end. Had the
        // second bite restarted the window, the flag would outlast the next step.
        step(framesOf(Common::playerIvincibleTime) - 31);
        EXPECT_TRUE(gm().playerInvincible);
        step();
        EXPECT_FALSE(gm().playerInvincible);
    }
}

TEST_F(PlayerSize, aBiteDuringGrowthIsNotUndoneByIt) {
    gm().playerGrowthRate = 0.5f;
    player->setScale(1.0f);
    player->startPlayerEatEnemy(0.8f);
    step(3);
    // Taken from the partly grown size. If the growth kept running after the bite, it would carry
    // the scale on towards its old target of 1.4.
    const float bitten = player->getScale() * Common::PlayerEatenScaleRate;
    player->startEnemyEatPlayer();
    step(framesOf(0.3));
    EXPECT_NEAR(player->getScale(), bitten, 1e-6);
}

TEST_F(PlayerSize, duringAStageChangeNeitherGrowsNorShrinksButTheAnimationsSwitch) {
    gm().stageChanging = true;
    player->setScale(1.0f);
    player->startPlayerEatEnemy(1.0f);
    step(framesOf(0.3));
    EXPECT_FLOAT_EQ(player->getScale(), 1.0f);
    EXPECT_EQ(player->getBodyAnimationType(), Enums::Eat);
    player->startEnemyEatPlayer();
    EXPECT_FLOAT_EQ(player->getScale(), 1.0f);
    EXPECT_FALSE(gm().playerInvincible);
    EXPECT_EQ(player->getBodyAnimationType(), Enums::Eaten);
}

TEST_F(PlayerSize, eatingWhileBittenStillGrows) {
    gm().playerGrowthRate = 0.1f;
    player->setScale(1.0f);
    player->setBodyAnimation(Enums::Eaten);
    player->startPlayerEatEnemy(1.0f);
    step(framesOf(0.3));
    // The guard refuses Eat during Eaten, yet the meal counts: growth does not depend on the
    // animation being accepted.
    EXPECT_EQ(player->getBodyAnimationType(), Enums::Eaten);
    EXPECT_NEAR(player->getScale(), 1.1f, 1e-5);
}

} // namespace
