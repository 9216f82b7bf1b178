/*
 * Checks the prices of the four shop upgrades, which come from a shared cost table for low levels
 * and from a steep curve beyond it. A test fills the table, sets the multipliers in Common and
 * stores levels through UDManager, then asks for a cost. The order matters: a multiplier is copied
 * at the first cost call, so it has to be set before that.
 */
#include "GameFixture.h"

#include <cmath>

namespace {

using game_testing::GameFixture;

class Costs : public GameFixture {
protected:
    // The expected curve, written out separately from the code under test. level / 5 is an integer
    // division, so levels 20 to 24 all use 4 in the power, while the later factor uses the full
    // level.
    static double formula(int level, double multiplier, double base) {
        return ((std::pow(level / 5, 10.4) + 1.0e14) * 40 * level / 125) * multiplier + base;
    }
    // Entry i - 1 holds the price of level i, 1000 to 10000, so level 10 is the last one the table
    // reaches.
    static void tenEntryTable() {
        for (int i = 1; i <= 10; ++i) {
            Common::CostTable.push_back(1000.0 * i);
        }
    }
};

TEST_F(Costs, TheTablePricesTheLevelsItReachesAndTheCurveTheRest) {
    tenEntryTable();
    Common::shopBodySize = 1;
    struct Case {
        int level;
        double cost;
    };
    for (const Case& c : {Case{1, 1000}, Case{3, 3000}, Case{10, 10000}, Case{11, formula(11, 1, 1.2e18)},
                          Case{57, formula(57, 1, 1.2e18)}}) {
        SCOPED_TRACE(c.level);
        UDManager::setDataInt(UDManager::BodySizeLevelKey, c.level);
        EXPECT_DOUBLE_EQ(Common::getBodySizeCost(), c.cost);
    }
    // q = 11 / 5 = 2
    EXPECT_DOUBLE_EQ(formula(11, 1, 1.2e18), (std::pow(2.0, 10.4) + 1e14) * 40 * 11 / 125 + 1.2e18);
}

TEST_F(Costs, EachUpgradeHasItsOwnLevelMultiplierAndBase) {
    tenEntryTable();
    Common::shopBodySize = 1;
    Common::shopMoveSpeed = 2;
    Common::shopGrowSpeed = 3;
    Common::shopSpecialAttack = 4;
    UDManager::setDataInt(UDManager::BodySizeLevelKey, 2);
    UDManager::setDataInt(UDManager::MoveSpeedLevelKey, 3);
    UDManager::setDataInt(UDManager::GrowSpeedLevelKey, 4);
    UDManager::setDataInt(UDManager::SpecialAttackLevelKey, 5);
    // Table prices are multiplied but get no base added: level 3 at multiplier 2 costs 3000 * 2 =
    // 6000.
    EXPECT_DOUBLE_EQ(Common::getBodySizeCost(), 2000);
    EXPECT_DOUBLE_EQ(Common::getMoveSpeedCost(), 6000);
    EXPECT_DOUBLE_EQ(Common::getGrowSpeedCost(), 12000);
    EXPECT_DOUBLE_EQ(Common::getSpecialAttackCost(), 20000);

    // Level 20 lies past the ten entries, so all four prices now come from the curve, each with
    // its own base.
    for (const char* key : {UDManager::BodySizeLevelKey, UDManager::MoveSpeedLevelKey,
                            UDManager::GrowSpeedLevelKey, UDManager::SpecialAttackLevelKey}) {
        UDManager::setDataInt(key, 20);
    }
    EXPECT_DOUBLE_EQ(Common::getBodySizeCost(), formula(20, 1, 1.2e18));
    EXPECT_DOUBLE_EQ(Common::getMoveSpeedCost(), formula(20, 2, 6.3e17));
    EXPECT_DOUBLE_EQ(Common::getGrowSpeedCost(), formula(20, 3, 1.54e18));
    EXPECT_DOUBLE_EQ(Common::getSpecialAttackCost(), formula(20, 4, 4.5e17));
}

TEST_F(Costs, AnEmptyTableUsesTheCurveFromLevelOne) {
    Common::shopGrowSpeed = 1.5;
    // At level 1 the power term is 0 because 1 / 5 is 0, which leaves 1e14 * 40 / 125 = 3.2e13,
    // times 1.5, plus the base.
    EXPECT_DOUBLE_EQ(Common::getGrowSpeedCost(), 1e14 * 40 / 125 * 1.5 + 1.54e18);
}

TEST_F(Costs, TheMultiplierIsCopiedOnTheFirstCall) {
    tenEntryTable();
    Common::shopSpecialAttack = 2;
    EXPECT_DOUBLE_EQ(Common::getSpecialAttackCost(), 2000);
    Common::shopSpecialAttack = 5;
    EXPECT_DOUBLE_EQ(Common::getSpecialAttackCost(), 2000);
    // The others have not been called yet: they copy the value they find now.
    Common::shopMoveSpeed = 5;
    EXPECT_DOUBLE_EQ(Common::getMoveSpeedCost(), 5000);
    // Dropping the copies makes the next call read the current 5, so level 1 costs 1000 * 5.
    Common::forgetCostMultipliers();
    EXPECT_DOUBLE_EQ(Common::getSpecialAttackCost(), 5000);
}

TEST_F(Costs, ALevelBelowOneIsPricedAsLevelOne) {
    tenEntryTable();
    Common::shopBodySize = 1;
    for (int level : {0, -3}) {
        SCOPED_TRACE(level);
        UDManager::setDataInt(UDManager::BodySizeLevelKey, level);
        EXPECT_DOUBLE_EQ(Common::getBodySizeCost(), 1000);
    }
}

} // namespace
