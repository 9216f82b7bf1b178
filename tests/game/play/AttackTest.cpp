/*
 * Plays the three special attacks by finger and checks the flags, timers, pictures and nodes they
 * leave behind. A test that needs the locked attacks saves the attack level first, then builds the
 * scene and starts play, taps a button and steps frames until the matching flag in gm() drops.
 * Results are read from the shared game state, the scene's buttons and the game layer's nodes. The
 * contact test goes round the simulation and calls the physics listener by hand.
 */
#include "PlaySceneFixture.h"
#include "creatures/Enemy.h"
#include "creatures/Player.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "play/Deathblow.h"

#include <algorithm>
#include <vector>

namespace {

class Attacks : public play_testing::PlaySceneFixture {
protected:
    static constexpr engine::Vec2 kStopTime{160, 70};
    static constexpr engine::Vec2 kSmallLight{320, 70};
    static constexpr engine::Vec2 kNose{480, 70};
};

TEST_F(Attacks, TheLevelUnlocksTheButtonsWhenPlayStarts) {
    struct Case {
        int level;
        bool stopTime, smallLight;
    };
    // The levels sit on both sides of each threshold: 49 and 50 for the small light, 79 and 80 for
    // stop time. The nose has no threshold among these cases and is expected at level 1 too.
    for (const Case& c : {Case{1, false, false}, Case{49, false, false}, Case{50, false, true},
                          Case{79, false, true}, Case{80, true, true}}) {
        SCOPED_TRACE(c.level);
        gm().resetGameParameter();
        UDManager::setDataInt(UDManager::SpecialAttackLevelKey, c.level);
        enter();
        ASSERT_TRUE(waitForIntro());
        for (engine::Button* b :
             {gameScene->getStopTimeButton(), gameScene->getSmallLightButton(), gameScene->getNoseButton()}) {
            EXPECT_FALSE(b->isTouchEnabled()) << "nothing before the first touch";
        }
        // This tap lands well above the button row at y = 70, so it starts play without firing an
        // attack.
        tap({320, 400});
        EXPECT_EQ(gameScene->getStopTimeButton()->isTouchEnabled(), c.stopTime);
        EXPECT_EQ(gameScene->getStopTimeButton()->getNormalPictureName(),
                  c.stopTime ? "deadly1_normal.png" : "deadly1_disable.png");
        EXPECT_EQ(gameScene->getSmallLightButton()->isTouchEnabled(), c.smallLight);
        EXPECT_EQ(gameScene->getSmallLightButton()->getNormalPictureName(),
                  c.smallLight ? "deadly2_normal.png" : "deadly2_disable.png");
        EXPECT_TRUE(gameScene->getNoseButton()->isTouchEnabled());
        EXPECT_EQ(gameScene->getNoseButton()->getNormalPictureName(), "deadly3_normal.png");
    }
}

TEST_F(Attacks, EachButtonFiresItsAttackOnceAGameAndALockedOneSteersInstead) {
    UDManager::setDataInt(UDManager::SpecialAttackLevelKey, 80);
    startPlaying();

    tap(kStopTime);
    EXPECT_TRUE(gm().stopTimeActive);
    ASSERT_NE(layer()->getStopTimeVeil(), nullptr);
    EXPECT_FLOAT_EQ(layer()->getStopTimeVeil()->getScale(), 65536.0f);
    EXPECT_FALSE(gameScene->getStopTimeButton()->isTouchEnabled());
    EXPECT_EQ(gameScene->getStopTimeButton()->getNormalPictureName(), "deadly1_disable.png");
    // The attack lasts 3 s, which is 180 frames at 60 a second. If the flag never dropped,
    // stepUntil would return -1 and fail the range check as well.
    const int stopFrames = stepUntil([&] { return !gm().stopTimeActive; }, 400);
    EXPECT_NEAR(stopFrames, 180, 3);
    EXPECT_EQ(layer()->getStopTimeVeil(), nullptr);

    tap(kSmallLight);
    EXPECT_TRUE(gm().smallLightActive);
    // The two factors multiply to 4.375, so a player radius of 40 would give a light radius of
    // 175.
    EXPECT_FLOAT_EQ(gm().smallLightRadius, gm().playerRadius * 2.5f * 1.75f);
    EXPECT_EQ(layer()->getDeathblow()->getChildrenCount(), 1u);
    EXPECT_NEAR(stepUntil([&] { return !gm().smallLightActive; }, 400), 180, 3);

    tap(kNose);
    EXPECT_FALSE(gameScene->getNoseButton()->isTouchEnabled());
    EXPECT_TRUE(gm().noseExtending);

    // Used buttons take no touch: a finger on them steers the player like anywhere else.
    ASSERT_GE(stepUntil([&] { return !gm().noseExtending; }, 300), 0);
    const engine::Vec2 before = layer()->getPlayer()->getPosition();
    // The finger stays down (hold is true), so the joystick keeps steering through the 20 frames
    // stepped below. Releasing it here would end the steering early.
    drag(kSmallLight, kSmallLight + engine::Vec2(60, 0), 10, true);
    step(20);
    EXPECT_GT(layer()->getPlayer()->getPositionX(), before.x + 5);
    EXPECT_FALSE(gm().smallLightActive);
}

TEST_F(Attacks, StopTimeHoldsTheEnemiesOnceTheirRunningStepsEnd) {
    UDManager::setDataInt(UDManager::SpecialAttackLevelKey, 80);
    startPlaying();
    auto positions = [&] {
        std::vector<engine::Vec2> at;
        for (const engine::Ref<engine::Node>& child : layer()->getObjectLayer()->getChildren()) {
            if (child->getName() == Common::EnemyName) {
                at.push_back(child->getPosition());
            }
        }
        return at;
    };
    // Sums the distance between entries with the same index, so both lists must come from the same
    // children in the same order. The shorter list sets the limit, which keeps the index in range
    // if the number of enemies changed in between.
    auto travelled = [](const std::vector<engine::Vec2>& a, const std::vector<engine::Vec2>& b) {
        float sum = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            sum += a[i].distance(b[i]);
        }
        return sum;
    };
    step(60);
    std::vector<engine::Vec2> before = positions();
    step(60);
    const float moving = travelled(before, positions());
    tap(kStopTime);
    step(30); // a hop under way when time stops lands first (0.4 s at most)
    before = positions();
    // 30 + 100 frames after the tap still lie inside the 180 frames of stopped time. The window is
    // longer than the 60 frames measured while moving, which makes the 5 percent limit stricter:
    // 600 travelled before allows less than 30 now.
    step(100);
    const float frozen = travelled(before, positions());
    EXPECT_GT(moving, 500);
    EXPECT_LT(frozen, moving * 0.05f) << "only pushes between bodies move them";
    // The comparison with 0 turns the -1 of a timeout into a failure, so the last measurement
    // cannot begin while time is still stopped.
    ASSERT_GE(stepUntil([&] { return !gm().stopTimeActive; }, 200), 0);
    before = positions();
    step(60);
    EXPECT_GT(travelled(before, positions()), 500);
}

TEST_F(Attacks, SlidingOffAButtonBeforeReleasingFiresNothingAndKeepsTheButton) {
    startPlaying();
    // The press begins on the nose button and the release comes 330 higher, so only a button that
    // fires on the press, or ignores where the finger lifts, would fail here.
    drag(kNose, {480, 400}, 8);
    EXPECT_FALSE(gm().noseExtending);
    EXPECT_TRUE(gameScene->getNoseButton()->isTouchEnabled());
}

TEST_F(Attacks, ANoseTouchingAnEnemyEatsItOnlyWhilePlaying) {
    startPlaying();
    Enemy* enemy = nullptr;
    for (const engine::Ref<engine::Node>& child : layer()->getObjectLayer()->getChildren()) {
        // The assignment inside the condition leaves the pointer null when no child is an Enemy,
        // and the assertion after the loop relies on that.
        if ((enemy = dynamic_cast<Enemy*>(child.get()))) {
            break;
        }
    }
    ASSERT_NE(enemy, nullptr);
    engine::Node* nose = layer()->getPlayer()->getFirstNoseHolder()->getChildByTag(Player::NoseTag);
    ASSERT_NE(nose, nullptr);
    auto* enemyBody = dynamic_cast<engine::PhysicsBody*>(enemy->getPhysicsBody());
    auto* noseBody = dynamic_cast<engine::PhysicsBody*>(nose->getPhysicsBody());
    ASSERT_TRUE(enemyBody && noseBody);
    // The handler is fetched from the dispatcher and called directly, so the result does not
    // depend on when two bodies happen to meet. Exactly one listener is expected, which makes
    // index 0 the right one.
    auto listeners = controller().getEventDispatcher().listenersInDispatchOrder(
        engine::EventListenerPhysicsContact::kListenerKey, running);
    ASSERT_EQ(listeners.size(), 1u);
    auto* contactListener = dynamic_cast<engine::EventListenerPhysicsContact*>(listeners[0].get());
    ASSERT_TRUE(contactListener && contactListener->onContactBegin);

    // The stopped case has to run first, because the accepted contact below takes the enemy out of
    // its roaming state.
    gm().playing = false;
    engine::PhysicsContact whileStopped(noseBody, enemyBody);
    EXPECT_FALSE(contactListener->onContactBegin(whileStopped));
    EXPECT_EQ(enemy->getAbsorbState(), Enemy::Roaming);

    gm().playing = true;
    engine::PhysicsContact whilePlaying(noseBody, enemyBody);
    EXPECT_TRUE(contactListener->onContactBegin(whilePlaying));
    EXPECT_NE(enemy->getAbsorbState(), Enemy::Roaming);
    // A count of 1 after two contacts also shows that the refused one was not counted.
    EXPECT_EQ(gm().gameEatCount, 1);
}

} // namespace
