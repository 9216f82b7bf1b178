/*
 * Pins the three sides of resetGameParameter: what it sets back, what it must not touch and what
 * it takes from the store. The first test spoils the per-game fields and expects the start values,
 * the second changes settings and tables that have to survive, and the third saves progress
 * beforehand and looks for the values worked out from it. Saves have to come before the reset to
 * count for the new game.
 */
#include "GameFixture.h"

namespace {

using game_testing::GameFixture;

class GameReset : public GameFixture {};

TEST_F(GameReset, StartsEveryGameFromTheSameState) {
    GameManager& g = gm();
    // Each field gets a value unlike its start value, so one that the reset forgets shows up with
    // its own number. That is why fromGame, which starts true, is set to false here while the
    // other flags are set to true.
    g.playerPosition = {1, 2};
    g.playerRadius = 3;
    g.playerScale = 4;
    g.stageReleaseRatio = 5;
    g.moveSpeed = 6;
    g.playerGrowthRate = 7;
    g.smallLightRadius = 8;
    g.stageReleaseScore = 9;
    g.stageScore = 10;
    g.playerInvincible = true;
    g.stageChanging = true;
    g.fromGame = false;
    g.gameEatCount = 11;
    g.stageNumber = 12;
    g.stageInLoop = 12;
    g.playing = true;
    g.remainingTime = 13;
    g.skipCount = 14;
    g.smallLightActive = true;
    g.stopTimeActive = true;
    g.noseExtending = true;
    g.comboCount = 15;
    g.comboScore = 16;
    g.discoveredCount = 17;
    g.enemyMovableRect = {1, 1, 1, 1};
    g.playerWorldPosition = {18, 19};

    g.resetGameParameter();
    EXPECT_EQ(g.playerPosition, engine::Vec2(320, 450));
    EXPECT_EQ(g.playerRadius, 0);
    EXPECT_EQ(g.playerScale, 0);
    EXPECT_EQ(g.stageReleaseRatio, 90); // all levels 1
    EXPECT_EQ(g.moveSpeed, 0);
    EXPECT_EQ(g.playerGrowthRate, 0.1f);
    EXPECT_EQ(g.smallLightRadius, 0);
    EXPECT_EQ(g.stageReleaseScore, 0);
    EXPECT_EQ(g.stageScore, 0);
    EXPECT_FALSE(g.playerInvincible);
    EXPECT_FALSE(g.stageChanging);
    EXPECT_TRUE(g.fromGame);
    EXPECT_EQ(g.gameEatCount, 0);
    EXPECT_EQ(g.stageNumber, 1);
    EXPECT_EQ(g.stageInLoop, 1);
    EXPECT_FALSE(g.playing);
    EXPECT_EQ(g.remainingTime, 0);
    EXPECT_EQ(g.skipCount, 0);
    EXPECT_FALSE(g.smallLightActive);
    EXPECT_FALSE(g.stopTimeActive);
    EXPECT_FALSE(g.noseExtending);
    EXPECT_EQ(g.comboCount, 0);
    EXPECT_EQ(g.comboScore, 0);
    EXPECT_EQ(g.discoveredCount, 0);
    // The rectangle depends on stageNumber, so it has to be computed after that is back to 1. With
    // the 12 from above it would be 2048 times as wide.
    EXPECT_EQ(g.enemyMovableRect, engine::Rect(0, 0, 640, 900));
    EXPECT_EQ(g.playerWorldPosition, engine::Vec2(320, 450));
}

TEST_F(GameReset, KeepsTheGameLengthTheAdFlagsAndTheTables) {
    writeFile("enemyPattern.csv", "stage_number,move_pattern,design_pattern,enemy_Appear,enemy_size_min,"
                                  "enemy_size_max,speed,chase_distance\n1,1,1,1,0.1,0.2,0,0\n");
    gm().loadGameData();
    // These four differ from what the fixture sets (30, false, false, true), so a reset that
    // returned them to those values would be noticed.
    gm().timeLimit = 45;
    gm().adsInitialized = true;
    gm().admobRectangle = true;
    gm().rankingEnabled = false;
    gm().resetGameParameter();
    EXPECT_EQ(gm().timeLimit, 45);
    EXPECT_TRUE(gm().adsInitialized);
    EXPECT_TRUE(gm().admobRectangle);
    EXPECT_FALSE(gm().rankingEnabled);
    EXPECT_EQ(gm().enemyPackages.size(), 1u);
}

TEST_F(GameReset, ReadsTheSavedProgressForTheNewGame) {
    // Written to the store alone; neither the cached levels nor the game manager's fields follow
    // until the reset below.
    UDManager::setDataInt(UDManager::MaxArriveStage, 50);
    UDManager::setDataInt(UDManager::BodySizeLevelKey, 40);
    UDManager::setDataInt(UDManager::MoveSpeedLevelKey, 40);
    UDManager::setDataInt(UDManager::GrowSpeedLevelKey, 40);
    UDManager::setDataInt(UDManager::SpecialAttackLevelKey, 40);
    UDManager::setDataInt("DiscoveryStatusEnemy_1", 4);
    // Entry n holds 10 + n, counted from 0, so the ratio found afterwards tells which entry was
    // picked: 16 means entry 6.
    Common::StageReleaseRatioTable = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    gm().resetGameParameter();
    EXPECT_EQ(gm().skipCount, 2);
    EXPECT_EQ(UDManager::shareUDManager()->bodySizeLevel, 40);
    EXPECT_EQ(gm().stageReleaseRatio, 16); // lead 40 − 1 − 30 = 9 → entry 6
    // discoveryStatuses lists kinds still undiscovered at the start of a game, and kind 1 has a
    // saved status, so it is left out.
    EXPECT_EQ(gm().discoveryStatuses.count(1), 0u);
}

} // namespace
