/*
 * Follows enemies through what happens to them after they spawn: being pulled in, flying to the
 * stomach, coming back, shrinking, leaving the field and vanishing at the end of the game. Most
 * tests start from roamingEnemy, which returns an enemy past its fade-in with the player published
 * far away, and then publish the player again where the case needs it. Calls such as eaten change
 * the state, and the following steps carry it out, so the exact step counts are part of what is
 * tested. Nose contacts arrive only after listenForContacts has been called.
 */
#include "CreatureFixture.h"
#include "creatures/ContactRule.h"
#include "creatures/PhysicsObject.h"
#include "creatures/PlayerNose.h"
#include "engine/events/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/scene/SceneController.h"

namespace {

using creatures_testing::CreatureFixture;
using engine::Ref;

class EnemyLife : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        gm().setEnemyMovableRect();
        publishPlayer({320, 450}, 100);
    }
    /// An enemy fully faded in, made beside a player of radius 100 who then steps far away.
    Ref<Enemy> roamingEnemy(const Structs::EnemyPackage& r) {
        publishPlayer({320, 450}, 100);
        Ref<Enemy> enemy = addEnemy(r);
        // Only the position moves; the radius of 100 stays. At this distance the size test can
        // neither feed the enemy to the player nor let it bite during the steps that follow.
        gm().playerPosition = {-100000, -100000};
        // At 60 steps a second this is two seconds, and the check after it confirms that the
        // fade-in ended within them.
        step(120);
        EXPECT_EQ(enemy->getOpacity(), 255);
        return enemy;
    }
    void listenForContacts() {
        Ref<engine::EventListenerPhysicsContact> listener = engine::EventListenerPhysicsContact::create();
        listener->onContactBegin = [](engine::PhysicsContact& contact) {
            return ContactRule::onContactBegin(contact);
        };
        // The listener is tied to the field node, so the field must exist before this is called.
        engine::SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, field);
    }
};

TEST_F(EnemyLife, theStomachFlightEndsOnItsFifteenthFrameAndTheEnemyComesBack) {
    struct Case {
        const char* name;
        int stage;
        engine::Vec2 player;
    };
    for (const Case& c : {Case{"centre", 1, {320, 450}}, Case{"bottom left", 1, {100, 100}},
                          Case{"top right", 1, {540, 800}}, Case{"stage 3 field", 3, {-300, 1500}}}) {
        SCOPED_TRACE(c.name);
        gm().stageNumber = c.stage;
        gm().setEnemyMovableRect();
        Ref<Enemy> enemy = roamingEnemy(row(1, 0.5f, c.stage));
        int absorbed = 0;
        enemy->setAbsorbedCallback([&](Enemy* e) {
            ++absorbed;
            EXPECT_EQ(e->getAbsorbState(), Enemy::FlyingToStomach);
        });
        // The large radius and the shared centre leave no distance to travel, so the pull ends in
        // the first step and the count of flight frames starts from a known point.
        publishPlayer(c.player, 1000);
        enemy->setPosition(c.player);
        enemy->eaten();
        step(); // reaches the player at once and sets out
        EXPECT_EQ(enemy->getAbsorbState(), Enemy::FlyingToStomach);
        EXPECT_FALSE(body(enemy)->isEnabled());
        // The flight scale depends on the stage and not on the enemy's size: it is 1 at stage 1
        // and 4 at stage 3, where this row's own scaling is 2.
        EXPECT_FLOAT_EQ(enemy->getScale(), static_cast<float>(std::pow(2.0, c.stage - 1)));
        // After the step that set out, these fourteen leave the enemy just short of the end; the
        // single step below is the fifteenth and fires the callback.
        step(14);
        EXPECT_EQ(absorbed, 0);
        EXPECT_LT(enemy->getPositionY(), enemy->getFlightEnd().y);
        step();
        EXPECT_EQ(absorbed, 1);
        EXPECT_EQ(enemy->getAbsorbState(), Enemy::Roaming);
        EXPECT_TRUE(body(enemy)->isEnabled());
        EXPECT_FLOAT_EQ(enemy->getScale(), static_cast<float>(enemy->getScaling()));
        EXPECT_TRUE(enemy->isFrameDisplayed(
            engine::SpriteFrameCache::shared().getSpriteFrameByName("enemy_3_0.png")));
        // The same node is used again: it keeps its parent and its update, and only its state,
        // scale and picture go back to roaming.
        EXPECT_EQ(enemy->getParent(), field.get());
        EXPECT_TRUE(enemy->isUpdateScheduled());
        enemy->removeFromParent();
    }
}

TEST_F(EnemyLife, anEnemyPulledInTravelsTenUnitsAFramePerStageSize) {
    Ref<Enemy> enemy = roamingEnemy(row(4, 0.5f));
    // With its roaming actions stopped, the pull is the only thing that can move the enemy.
    enemy->stopAllActions();
    publishPlayer({320, 450}, 100);
    // It starts 95 units to the right of the player and should be 85 away after one step, which is
    // the ten units of stage 1.
    enemy->setPosition(320 + 95, 450);
    enemy->eaten();
    step();
    EXPECT_NEAR(enemy->getPositionX(), 320 + 85, 1e-3);
    EXPECT_FLOAT_EQ(enemy->getRotation(), 0);
    EXPECT_EQ(enemy->getAbsorbState(), Enemy::PulledIn);
}

TEST_F(EnemyLife, anEnemyKeptOverAStageChangeGoesAfterItsFlightAndAnOlderOneFadesOut) {
    Ref<Enemy> kept = roamingEnemy(row(4, 0.5f, 1));
    Ref<Enemy> older = roamingEnemy(row(4, 0.5f, 1));
    const double score = kept->getScore();
    // One stage behind, the enemy stays at half its score but loses its return. The older one is
    // scaled down at stage 3, two stages behind its own, and is faded out and removed.
    gm().stageNumber = 2;
    kept->enemyScaleDown();
    EXPECT_DOUBLE_EQ(kept->getScore(), score * 0.5);
    EXPECT_FALSE(kept->willResurrect());
    gm().stageNumber = 3;
    older->enemyScaleDown();
    step(31);
    EXPECT_EQ(older->getParent(), nullptr);

    int absorbed = 0;
    kept->setAbsorbedCallback([&](Enemy*) { ++absorbed; });
    publishPlayer(kept->getPosition(), 1000);
    kept->eaten();
    // One step to reach the player and set out, then the fifteen frames of the flight.
    step(16);
    EXPECT_EQ(absorbed, 1);
    // The Ref held by the test keeps the enemy alive, so it can still be asked for its parent
    // after its removal.
    EXPECT_EQ(kept->getParent(), nullptr);
}

TEST_F(EnemyLife, theSmallLightHalvesAnEnemyOnceInItsLife) {
    struct Case {
        const char* name;
        float gapInPlayerRadii;
        bool shrinks;
    };
    // The gap runs from the player's centre to the enemy's near rim. With a player radius of 40,
    // 2.4 gives 96 units and 2.51 gives 100.4, so the light's edge lies between them.
    for (const Case& c : {Case{"inside", 2.4f, true}, Case{"just outside", 2.51f, false}}) {
        SCOPED_TRACE(c.name);
        Ref<Enemy> enemy = roamingEnemy(row(4, 0.2f));
        enemy->stopAllActions();
        const double scaling = enemy->getScaling(), score = enemy->getScore();
        publishPlayer({320, 450}, 40);
        // The reach is measured in player radii, so it is set after the radius of 40 has been
        // published.
        gm().setSmallLightRadius();
        gm().smallLightActive = true;
        // At size 0.2 the enemy's radius is 18, so the inside case stands 18 + 96 = 114 units
        // away. That is beyond the player's radius, and the size test stays out of the result.
        enemy->setPosition(320 + static_cast<float>(enemy->getEnemyRadius()) + 40 * c.gapInPlayerRadii, 450);
        enemy->checkSmallLight();
        // The repeated call must change nothing: the scaling goes from 0.2 to 0.1 and not on to
        // 0.05.
        enemy->checkSmallLight();
        step(31);
        EXPECT_DOUBLE_EQ(enemy->getScaling(), c.shrinks ? scaling * 0.5 : scaling);
        EXPECT_DOUBLE_EQ(enemy->getScore(), c.shrinks ? score * 0.5 : score);
        EXPECT_EQ(enemy->isShrunk(), c.shrinks);
        if (c.shrinks) {
            EXPECT_FLOAT_EQ(enemy->getScale(), static_cast<float>(scaling * 0.5));
            gm().smallLightActive = false;
            gm().smallLightActive = true; // a second light
            enemy->checkSmallLight();
            EXPECT_DOUBLE_EQ(enemy->getScaling(), scaling * 0.5);
        }
        gm().smallLightActive = false;
        enemy->removeFromParent();
    }
}

TEST_F(EnemyLife, twoNosesAndTheSizeTestInOneFrameBookOneMeal) {
    listenForContacts();
    Ref<Enemy> enemy = roamingEnemy(row(4, 0.3f));
    int meals = 0;
    enemy->setEatenCallback([&](Enemy*) { ++meals; });
    enemy->stopAllActions();
    const engine::Vec2 at = enemy->getPosition();
    // The bodies have radius 20 and lie 10 units apart, the first on the enemy's centre, so both
    // touch it in the same step.
    for (int i = 0; i < 2; ++i) {
        Ref<engine::Node> nose = engine::Node::create();
        nose->setPhysicsBody(PhysicsObject::createPlayerNoseBody(20));
        nose->setPosition(at + engine::Vec2(static_cast<float>(10 * i), 0));
        field->addChild(nose);
    }
    // The size test would eat it too: the player's centre is on the enemy.
    publishPlayer(at, 200);
    step();
    // A direct call on an enemy already being eaten must not count a second meal either.
    enemy->eaten();
    step(3);
    EXPECT_EQ(meals, 1);
    EXPECT_NE(enemy->getAbsorbState(), Enemy::Roaming);
}

TEST_F(EnemyLife, anEnabledNoseEatsAnyEnemyItTouchesADisabledOneNone) {
    listenForContacts();
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        // Size 3.0 gives a radius of 270 against the player's 10, so a meal here can come only
        // from the nose.
        Ref<Enemy> enemy = roamingEnemy(row(4, 3.0f)); // far larger than the player
        enemy->stopAllActions();
        int meals = 0;
        enemy->setEatenCallback([&](Enemy*) { ++meals; });
        publishPlayer({-5000, -5000}, 10);
        Ref<PlayerNose> nose = PlayerNose::create();
        nose->setPosition(enemy->getPosition());
        field->addChild(nose);
        nose->setPlayerNoseBody(enabled);
        step(2);
        EXPECT_EQ(meals, enabled ? 1 : 0);
        // Both nodes go before the next round, or this nose could touch the next enemy.
        nose->removeFromParent();
        enemy->removeFromParent();
    }
}

TEST_F(EnemyLife, anEnemyLeavingItsRectRespawnsInsideWithAFreshFadeIn) {
    Ref<Enemy> enemy = roamingEnemy(row(4, 0.5f));
    enemy->setPosition(5000, 5000);
    step();
    EXPECT_TRUE(enemy->getMovableRect().containsPoint(enemy->getPosition()));
    // roamingEnemy had brought the opacity to 255, so a lower value shows that the fade began
    // again.
    EXPECT_LT(enemy->getOpacity(), 255);
    EXPECT_TRUE(enemy->isUpdateScheduled());
}

TEST_F(EnemyLife, spawnPointsKeepMoreThan150UnitsFromThePlayerOnScreen) {
    gm().playerWorldPosition = {320, 450};
    // The result is true while a point is still too close: exactly 150 units gives true and 150.01
    // gives false. A spawn point therefore has to be strictly farther than 150.
    EXPECT_TRUE(addEnemy(row(4))->isKeptCertainDistance({470, 450}));
    EXPECT_FALSE(addEnemy(row(4))->isKeptCertainDistance({470.01f, 450}));
    // One good spawn point would prove little, so many are drawn.
    for (int i = 0; i < 200; ++i) {
        Ref<Enemy> enemy = addEnemy(row(4, 0.5f, 1));
        EXPECT_GT(enemy->getPosition().distance({320, 450}), 150);
        enemy->removeFromParent();
    }
}

TEST_F(EnemyLife, atGameEndEnemiesVanishAndLeaveTheCollisions) {
    Ref<Enemy> enemy = roamingEnemy(row(1));
    // The checks follow without a step, so all of this has to take effect within the call itself.
    enemy->vanish();
    EXPECT_FLOAT_EQ(enemy->getScale(), 0);
    EXPECT_EQ(enemy->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(body(enemy)->isEnabled());
}

} // namespace
