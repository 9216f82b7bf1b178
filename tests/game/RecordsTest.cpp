/*
 * Follows the eaten enemies of a game into the saved records and the enemy detail table. The
 * helper eat feeds rows to enemyDeadCountUp, which counts in memory. finishedGame then adds those
 * counts to the store and brings the detail rows up to date, and resetGameParameter begins the
 * next game. savedStatus and savedCount read the store itself, so a test can tell what has been
 * written from what the manager only holds.
 */
#include "GameFixture.h"

namespace {

using game_testing::GameFixture;

class Records : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The frames have to be registered before a detail table loads, because the table takes no
        // more frames than the sheets hold. One per kind matches the animationCount of 1 in the
        // rows below.
        addStandInEnemyFrames(1);
    }
    static int savedStatus(int kind) {
        // The raw getter with a default of -1 tells a missing entry from a stored 0; a ranged
        // getter would turn both into a valid value.
        return UDManager::getDataInt(UDManager::shareUDManager()->getEnemyDiscoveryKey(kind), -1);
    }
    static int savedCount(int kind) {
        return UDManager::getDataInt(UDManager::shareUDManager()->getAteEnemyCountKey(kind), -1);
    }
    static void eat(int kind, int times = 1) {
        Structs::EnemyPackage row;
        row.stage_number = 99; // never the current stage: no stage change in these tests
        row.design_pattern = kind;
        row.score = 1;
        for (int i = 0; i < times; ++i) {
            gm().enemyDeadCountUp(row);
        }
    }
    /// One detail row per kind 1..35.
    void loadAllKinds() {
        std::string csv = "designNumber,animationCount,animationType,name,description\n";
        for (int kind = 1; kind <= 35; ++kind) {
            csv += std::to_string(kind) + ",1,1,kind" + std::to_string(kind) + ",d\n";
        }
        writeFile("enemyDetail.csv", csv);
        gm().loadEnemyDetailCSV();
    }
};

TEST_F(Records, AGameStartsWithEveryUndiscoveredKindAndZeroCounts) {
    // Saved statuses 2 and 4 both mean the kind has been found, so the map of undiscovered kinds
    // keeps 35 - 2 = 33 entries, while the counts still cover all 35 kinds at zero.
    UDManager::setDataInt("DiscoveryStatusEnemy_2", 2);
    UDManager::setDataInt("DiscoveryStatusEnemy_3", 4);
    gm().resetGameParameter();
    EXPECT_EQ(gm().discoveryStatuses.size(), 33u);
    EXPECT_EQ(gm().discoveryStatuses.count(2), 0u);
    EXPECT_EQ(gm().discoveryStatuses.count(3), 0u);
    EXPECT_EQ(gm().discoveryStatuses.at(1), Enums::Undiscovered);
    EXPECT_EQ(gm().ateCounts.size(), 35u);
    for (const auto& [kind, count] : gm().ateCounts) {
        EXPECT_EQ(count, 0) << kind;
    }
}

TEST_F(Records, ThreeOfANewKindSaveTheDiscoveryOnceAndAddThree) {
    eat(7, 3);
    EXPECT_EQ(savedStatus(7), -1); // nothing saved before the game is over
    gm().finishedGame();
    EXPECT_EQ(savedStatus(7), Enums::NewDiscovery);
    EXPECT_EQ(savedCount(7), 3);
    EXPECT_EQ(savedCount(8), 0); // every kind's total is written
}

TEST_F(Records, SavedStatusesOnlyMoveForward) {
    UDManager::setDataInt("DiscoveryStatusEnemy_2", Enums::NewDiscovery);
    UDManager::setDataInt("DiscoveryStatusEnemy_3", Enums::Discovered);
    UDManager::setDataInt("AteCountEnemy_2", 10);
    // The fixture has already reset the manager once, before these entries were saved, so it must
    // read the statuses again. Eating kind 2 again leaves it a new discovery; only
    // removeNewDiscovery moves it on. Kind 3 has no saved count and starts from 0.
    gm().resetGameParameter();
    eat(2);
    eat(3, 2);
    gm().finishedGame();
    EXPECT_EQ(savedStatus(2), Enums::NewDiscovery);
    EXPECT_EQ(savedStatus(3), Enums::Discovered);
    EXPECT_EQ(savedCount(2), 11);
    EXPECT_EQ(savedCount(3), 2);
}

TEST_F(Records, KindsOutsideOneToThirtyFiveChangeNothing) {
    eat(0);
    eat(36);
    eat(-1);
    EXPECT_EQ(gm().ateCounts.size(), 35u);
    EXPECT_EQ(gm().discoveryStatuses.size(), 35u);
    gm().finishedGame();
    EXPECT_EQ(savedStatus(36), -1);
    EXPECT_EQ(savedCount(36), -1);
    EXPECT_EQ(savedCount(0), -1);
    EXPECT_EQ(gm().gameEatCount, 3); // still eaten and scored
}

TEST_F(Records, TwoGamesAndARetryAddUpAndThePictureBookMarksKindsSeen) {
    loadAllKinds();
    eat(3, 2);
    eat(5);
    gm().finishedGame();
    EXPECT_EQ(gm().discoveredCount, 2);
    EXPECT_EQ(gm().getEnemyDetailStructure(3).discoveryStatus, Enums::NewDiscovery);
    EXPECT_EQ(gm().getEnemyDetailStructure(3).ateCount, 2);
    EXPECT_EQ(gm().enemyAteRatio(), 5); // 2 / 35 → 5.7 %

    gm().resetGameParameter(); // retry
    // The reset clears the ratio until the next finishedGame, which recounts from all saved finds:
    // kinds 3 and 5 from the first game plus kind 4 make 3.
    EXPECT_EQ(gm().enemyAteRatio(), 0);
    EXPECT_EQ(gm().discoveryStatuses.count(3), 0u);
    eat(3);
    eat(4);
    gm().finishedGame();
    EXPECT_EQ(savedCount(3), 3);
    EXPECT_EQ(savedCount(4), 1);
    EXPECT_EQ(savedCount(5), 1);
    EXPECT_EQ(savedStatus(3), Enums::NewDiscovery);
    EXPECT_EQ(savedStatus(4), Enums::NewDiscovery);
    EXPECT_EQ(gm().discoveredCount, 3);
    EXPECT_EQ(gm().getEnemyDetailStructure(3).ateCount, 3);

    // This saves the new status and updates the detail row at once, without waiting for a finished
    // game. A later find must not turn the kind back into a new discovery.
    gm().removeNewDiscovery(3);
    EXPECT_EQ(savedStatus(3), Enums::Discovered);
    EXPECT_EQ(gm().getEnemyDetailStructure(3).discoveryStatus, Enums::Discovered);
    gm().resetGameParameter();
    eat(3);
    gm().finishedGame();
    EXPECT_EQ(savedStatus(3), Enums::Discovered);
    EXPECT_EQ(savedCount(3), 4);
}

TEST_F(Records, OnlyKindsInTheDetailTableAreCountedAsFound) {
    writeFile("enemyDetail.csv", "designNumber,animationCount,animationType,name,description\n"
                                 "1,1,1,a,x\n"
                                 "1,1,1,b,y\n");
    gm().loadEnemyDetailCSV();
    eat(1);
    eat(2);
    gm().finishedGame();
    // The count goes by table rows, not by distinct kinds.
    EXPECT_EQ(gm().discoveredCount, 2); // both rows of kind 1, none for kind 2
    for (const auto& [kind, row] : gm().enemyDetails) {
        EXPECT_EQ(row.discoveryStatus, Enums::NewDiscovery);
        EXPECT_EQ(row.ateCount, 1);
    }
}

TEST_F(Records, TheFoundRatioIsTruncated) {
    struct Case {
        int found;
        int percent;
    };
    // found * 100 / 35 with the fraction dropped: 1 gives 2.86 and so 2, 18 gives 51.4 and so 51,
    // 34 gives 97.1 and so 97. Only a full 35 reaches 100.
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{18, 51}, Case{34, 97}, Case{35, 100}}) {
        SCOPED_TRACE(c.found);
        gm().discoveredCount = c.found;
        EXPECT_EQ(gm().enemyAteRatio(), c.percent);
    }
}

TEST_F(Records, AllThirtyFiveFoundGiveOneHundredPercent) {
    loadAllKinds();
    for (int kind = 1; kind <= 35; ++kind) {
        eat(kind);
    }
    gm().finishedGame();
    EXPECT_EQ(gm().discoveredCount, 35);
    EXPECT_EQ(gm().enemyAteRatio(), 100);
}

} // namespace
