/*
 * Checks a player node from several sides: its starting state, the scale it derives from saved
 * levels, how its position is clamped, and what it publishes to the game manager. Each test puts
 * its own player on the fixture's scene, sets levels or the movable area, then calls the player
 * directly or runs frames. The manager's fields are shared state, so the tests set the ones they
 * depend on before acting.
 */
#include "CreatureFixture.h"
#include "creatures/PlayerNose.h"

namespace {

using creatures_testing::CreatureFixture;
using engine::Ref;

using PlayerBasics = CreatureFixture;

TEST_F(PlayerBasics, startsSmallStandingWithTwoDisabledNoses) {
    Ref<Player> player = addPlayer();
    ASSERT_TRUE(player);
    EXPECT_FLOAT_EQ(player->getScale(), 0.1f);
    EXPECT_EQ(player->getBodyAnimationType(), Enums::Stop);
    EXPECT_EQ(player->getNoseAnimationType(), Enums::Calm);
    for (engine::Node* holder : {player->getFirstNoseHolder(), player->getSecondNoseHolder()}) {
        auto* nose = dynamic_cast<PlayerNose*>(holder->getChildByTag(Player::NoseTag));
        ASSERT_NE(nose, nullptr);
        EXPECT_FALSE(nose->isPlayerNoseBodyEnabled());
        EXPECT_EQ(body(nose)->getCategoryBitmask(), 8u);
    }
    EXPECT_EQ(player->getFirstNoseHolder()->getPosition(), Player::firstNosePosition);
    EXPECT_EQ(player->getSecondNoseHolder()->getPosition(), Player::secondNosePosition);
}

TEST_F(PlayerBasics, rateOfScaleByLevelAndStageOffset) {
    struct Case {
        int level, n;
        float rate, noseScale;
    };
    // Rows with an n of 0 give the plain table; the others must land on a lower level's values.
    // Level 12 with n 2, for example, expects 0.35 and 1.1, the same as level 2 with n 0. The
    // getters take no n, yet must agree with the calc call made just before.
    for (const Case& c :
         {Case{1, 0, 0.3f, 1.0f}, Case{2, 0, 0.35f, 1.1f}, Case{6, 0, 0.55f, 1.6f}, Case{7, 0, 0.6f, 1.8f},
          Case{10, 0, 0.7f, 2.0f}, Case{49, 0, 1.25f, 3.3f}, Case{50, 0, 1.5f, 3.5f},
          Case{50, 1, 1.25f, 3.3f}, Case{12, 2, 0.35f, 1.1f}, Case{11, 2, 0.3f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", n " << c.n);
        setLevels(c.level, 1, 1, c.level);
        Ref<Player> player = addPlayer();
        EXPECT_FLOAT_EQ(player->calcRateOfScale(0, c.n), c.rate);
        EXPECT_FLOAT_EQ(player->getRateOfScale(), c.rate);
        EXPECT_FLOAT_EQ(player->calcNoseRateOfScale(0, c.n), c.rate);
        EXPECT_FLOAT_EQ(player->getNoseScale(), c.noseScale);
        player->removeFromParent();
    }
}

TEST_F(PlayerBasics, levelScaleOnlyRaisesAndPublishes) {
    setLevels(50, 1, 1, 1);
    Ref<Player> player = addPlayer();
    player->setLevelScale(1.0f, 0);
    // Level 50 has rate 1.5 in the table above, so a level scale of 1.0 gives scale 1.5 and radius
    // 150. The smaller request that follows must not shrink the player.
    EXPECT_FLOAT_EQ(player->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(gm().playerRadius, 150.0f);
    EXPECT_FLOAT_EQ(gm().playerScale, 1.5f);
    player->setLevelScale(0.5f, 0);
    EXPECT_FLOAT_EQ(player->getScale(), 1.5f);
}

TEST_F(PlayerBasics, theClampKeepsTheWholeCircleInside) {
    struct Case {
        engine::Rect area;
        engine::Vec2 from, to;
    };
    // Scale 0.5: radius 50.
    for (const Case& c :
         {Case{{0, 0, 640, 900}, {10, 10}, {50, 50}}, Case{{0, 0, 640, 900}, {700, 950}, {590, 850}},
          Case{{0, 0, 640, 900}, {320, 450}, {320, 450}}, Case{{0, 0, 80, 900}, {0, 450}, {30, 450}}}) {
        // With radius 50 the centre may lie in 50 to 590 by 50 to 850, so (700, 950) lands on
        // (590, 850). The last area is 80 wide, narrower than the circle: the bounds cross at 50
        // and 30, and the upper one, 30, wins.
        Ref<Player> player = addPlayer(c.from);
        player->setScale(0.5f);
        gm().enemyMovableRect = c.area;
        player->move();
        EXPECT_EQ(player->getPosition(), c.to);
        player->removeFromParent();
    }
}

TEST_F(PlayerBasics, eachFramePublishesPositionRadiusAndScaleOnlyWhilePlaying) {
    gm().enemyMovableRect = engine::Rect(0, 0, 640, 900);
    Ref<Player> player = addPlayer({100, 200});
    player->setScale(0.8f);
    // A frame outside play must leave the published position alone; the same frame with playing
    // set then copies it.
    gm().playing = false;
    step();
    EXPECT_NE(gm().playerPosition, engine::Vec2(100, 200));
    gm().playing = true;
    step();
    EXPECT_EQ(gm().playerPosition, engine::Vec2(100, 200));
    EXPECT_FLOAT_EQ(gm().playerRadius, 80.0f);
    EXPECT_FLOAT_EQ(gm().playerScale, 0.8f);
}

} // namespace
