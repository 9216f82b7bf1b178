/*
 * Checks the player's two noses: how far and how long they extend, when their physics bodies are
 * enabled, how they pulse, and how far a nose body reaches. An extension moves both holders out,
 * suspends the pulse and enables the bodies; when it ends, the holders are home, the bodies are
 * off and a pulse matching the body state runs again. The last test needs no player and puts a
 * single nose on the field beside an enemy.
 */
#include "creatures/PlayerNose.h"

#include "PlayerFixture.h"
#include "creatures/ContactRule.h"
#include "engine/events/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/scene/SceneController.h"

#include <cmath>

namespace {

using creatures_testing::PlayerFixture;
using engine::Ref;

class PlayerNoses : public PlayerFixture {
protected:
    PlayerNose* nose(engine::Node* holder) const {
        return dynamic_cast<PlayerNose*>(holder->getChildByTag(Player::NoseTag));
    }
    bool bothEnabled() const {
        return nose(player->getFirstNoseHolder())->isPlayerNoseBodyEnabled() &&
               nose(player->getSecondNoseHolder())->isPlayerNoseBodyEnabled();
    }
    // Not the opposite of bothEnabled(): with just one body enabled both return false, so a
    // half-switched pair fails either check.
    bool noneEnabled() const {
        return !nose(player->getFirstNoseHolder())->isPlayerNoseBodyEnabled() &&
               !nose(player->getSecondNoseHolder())->isPlayerNoseBodyEnabled();
    }
};

TEST_F(PlayerNoses, anExtensionEnablesTheBodiesForItsOnePointFourSecondsAndReachesOut) {
    setLevels(1, 1, 1, 50);
    player->calcRateOfScale(0, 0);
    player->setNoseLevelScale(0, 0);
    EXPECT_TRUE(gm().noseExtending);
    EXPECT_TRUE(bothEnabled());
    step(12); // 0.2 s out
    // The reach is divided by the player's rate of scale, so calcRateOfScale() has to run before
    // the extension. The first nose goes left and down by this offset, the second right and down.
    const float off = 1.5f * 100 / player->getRateOfScale();
    EXPECT_NEAR(player->getFirstNoseHolder()->getPositionX(), 55 - off, 1e-3);
    EXPECT_NEAR(player->getFirstNoseHolder()->getPositionY(), 55 - off, 1e-3);
    EXPECT_NEAR(player->getSecondNoseHolder()->getPositionX(), 85 + off, 1e-3);
    EXPECT_NEAR(player->getSecondNoseHolder()->getPositionY(), 45 - off, 1e-3);
    EXPECT_FLOAT_EQ(player->getFirstNoseHolder()->getScale(), 3.5f);
    // 12 + 71 = 83 frames, one short of the 84 that make 1.4 s.
    step(71); // 1.38 s
    EXPECT_TRUE(gm().noseExtending);
    EXPECT_TRUE(bothEnabled());
    step();
    EXPECT_FALSE(gm().noseExtending);
    EXPECT_TRUE(noneEnabled());
    EXPECT_EQ(player->getFirstNoseHolder()->getPosition(), Player::firstNosePosition);
    EXPECT_EQ(player->getSecondNoseHolder()->getPosition(), Player::secondNosePosition);
    EXPECT_NE(player->getFirstNoseHolder()->getActionByTag(Player::NosePulseTag), nullptr);
}

TEST_F(PlayerNoses, thePulseWaitsForTheExtensionThenFollowsTheBodyState) {
    engine::Action* calm = player->getFirstNoseHolder()->getActionByTag(Player::NosePulseTag);
    ASSERT_NE(calm, nullptr);
    player->extendNose(1.0f);
    EXPECT_EQ(player->getFirstNoseHolder()->getActionByTag(Player::NosePulseTag), nullptr);
    player->moveWithTouchPanel(0); // an excited state while the noses are out
    // The change of state must not start a pulse now, as the extension is still driving the same
    // holder's scale.
    EXPECT_EQ(player->getFirstNoseHolder()->getActionByTag(Player::NosePulseTag), nullptr);
    step(84);
    EXPECT_EQ(player->getNoseAnimationType(), Enums::Excited);
    // Back to standing calms both noses again: the stored type followed the state.
    player->stop();
    EXPECT_EQ(player->getNoseAnimationType(), Enums::Calm);
    for (engine::Node* holder : {player->getFirstNoseHolder(), player->getSecondNoseHolder()}) {
        EXPECT_NE(holder->getActionByTag(Player::NosePulseTag), nullptr);
    }
}

TEST_F(PlayerNoses, thePulseRangeAndPaceFollowTheType) {
    struct Case {
        Enums::PlayerAnimationType state;
        float peak;
        int framesToPeak;
    };
    // The pulse starts at scale 1 on a new player and takes as long back as out: standing peaks at
    // 1.2 after 0.5 s, moving at 1.5 after 0.2 s.
    for (const Case& c : {Case{Enums::Stop, 1.2f, 30}, Case{Enums::Move, 1.5f, 12}}) {
        player->removeFromParent();
        player = addPlayer();
        player->setBodyAnimation(c.state);
        engine::Node* holder = player->getSecondNoseHolder();
        step(c.framesToPeak);
        EXPECT_NEAR(holder->getScale(), c.peak, 1e-4);
        step(c.framesToPeak);
        EXPECT_NEAR(holder->getScale(), 1.0f, 1e-4);
    }
}

TEST_F(PlayerNoses, aNoseBodyReachesThreeQuartersOfItsPictureWidth) {
    Ref<engine::EventListenerPhysicsContact> listener = engine::EventListenerPhysicsContact::create();
    listener->onContactBegin = [](engine::PhysicsContact& contact) {
        return ContactRule::onContactBegin(contact);
    };
    engine::SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                  field);
    // The stand-in picture is 30 wide: a radius of 22.5 meets an enemy body of 72 × 0.1 = 7.2 within 29.7.
    for (float distance : {29.0f, 30.5f}) {
        // One distance lies just inside the sum of 29.7 and one just outside, which pins the nose
        // radius down to within about a unit.
        SCOPED_TRACE(distance);
        publishPlayer({-5000, -5000}, 100);
        Ref<Enemy> enemy = addEnemy(row(4, 0.1f));
        step(10);
        // Updates and actions are both halted so that the enemy keeps still and the distance set
        // below holds until the contact is reported.
        enemy->unscheduleUpdate();
        enemy->stopAllActions();
        Ref<PlayerNose> nose = PlayerNose::create();
        nose->setPosition(enemy->getPosition() + engine::Vec2(distance, 0));
        field->addChild(nose);
        nose->setPlayerNoseBody(true);
        step(2);
        EXPECT_EQ(enemy->getAbsorbState(), distance < 29.7f ? Enemy::PulledIn : Enemy::Roaming);
        nose->removeFromParent();
        enemy->removeFromParent();
    }
}

} // namespace
