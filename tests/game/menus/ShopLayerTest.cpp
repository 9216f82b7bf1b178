/*
 * Checks which shop rows and exits are open for a given tutorial step, level and number of points,
 * and what a purchase changes. The fixture fixes the price table, open() sets the step and the
 * points before creating the shop, and the tests tap buttons and then read levels and points back
 * from UDManager. Up to step 3 the tutorial limits what can be bought and when the player may
 * leave; from step 4 those limits are gone. Levels are stored outside the shop, so a test that
 * opens several shops has to set or restore them itself.
 */
#include "menus/ShopLayer.h"

#include "core/Common.h"
#include "core/UDManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MenusFixture.h"
#include "menus/DialogLayer.h"

namespace {

using Upgrade = ShopLayer::Upgrade;
constexpr Upgrade kAll[] = {ShopLayer::BodySize, ShopLayer::MoveSpeed, ShopLayer::GrowSpeed,
                            ShopLayer::SpecialAttack};
// Indexed by the Upgrade value, so the order must match kAll. The prices in the tests rely on the
// same numbering, with body size as 0 and special attack as 3.
constexpr const char* kLevelKeys[] = {UDManager::BodySizeLevelKey, UDManager::MoveSpeedLevelKey,
                                      UDManager::GrowSpeedLevelKey, UDManager::SpecialAttackLevelKey};

class ShopLayerTest : public menus_testing::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // Row r costs (r + 1) x the table price of its level.
        Common::CostTable = {100, 150, 250, 400, 600};
        // With these multipliers body size at level 1 costs 1 x 100, and move speed at level 2
        // costs 2 x 150 = 300.
        Common::shopBodySize = 1;
        Common::shopMoveSpeed = 2;
        Common::shopGrowSpeed = 3;
        Common::shopSpecialAttack = 4;
        Common::forgetCostMultipliers();
    }

    ShopLayer* open(int step, double points) {
        setTutorialStep(step);
        UDManager::setPoint(points);
        engine::Ref<ShopLayer> shop = ShopLayer::create();
        EXPECT_TRUE(shop);
        shop->backCallback = [this] { ++backs; };
        shop->retryCallback = [this] { ++retries; };
        scene->addChild(shop);
        seconds(0.6); // the fade-in and its touch blocker
        return keep(shop);
    }
    // Gives the price at the level stored now, so it must be asked before a purchase to get the
    // price that was paid.
    static double cost(Upgrade upgrade) {
        switch (upgrade) {
        case ShopLayer::BodySize:
            return Common::getBodySizeCost();
        case ShopLayer::MoveSpeed:
            return Common::getMoveSpeedCost();
        case ShopLayer::GrowSpeed:
            return Common::getGrowSpeedCost();
        default:
            return Common::getSpecialAttackCost();
        }
    }
    // A level that was never stored counts as 1.
    static int level(Upgrade upgrade) { return UDManager::getDataInt(kLevelKeys[upgrade], 1); }
    // A locked button may differ in behaviour or in looks, so both have to be right for it to
    // count as unlocked.
    static bool unlocked(const engine::Button* button) { return button->isEnabled() && button->isBright(); }
    DialogLayer* findDialog(const ShopLayer* shop) const {
        for (const engine::Ref<engine::Node>& child : shop->getChildren()) {
            if (auto* dialog = dynamic_cast<DialogLayer*>(child.get())) {
                return dialog;
            }
        }
        return nullptr;
    }

    int backs = 0;
    int retries = 0;
};

TEST_F(ShopLayerTest, EachRowSellsItsLevelAtItsCostExactlyWhenThePointsReachIt) {
    for (Upgrade upgrade : kAll) {
        SCOPED_TRACE(upgrade);
        const double price = (upgrade + 1) * 100.0;
        // One point short is the closest failing amount; the second shop below has exactly the
        // price. Together they show that the comparison accepts equality.
        ShopLayer* poor = open(4, price - 1);
        EXPECT_EQ(poor->getCostText(upgrade)->getString(), Common::digitOmission(price, true));
        EXPECT_EQ(poor->getLevelText(upgrade)->getString(), "LV.1");
        EXPECT_FALSE(unlocked(poor->getUpgradeButton(upgrade)));
        tap(poor->getUpgradeButton(upgrade));
        EXPECT_EQ(level(upgrade), 1);
        poor->removeFromParent();

        ShopLayer* shop = open(4, price);
        ASSERT_TRUE(unlocked(shop->getUpgradeButton(upgrade)));
        tap(shop->getUpgradeButton(upgrade));
        EXPECT_EQ(level(upgrade), 2);
        EXPECT_DOUBLE_EQ(UDManager::getPoint(), 0);
        EXPECT_EQ(shop->getLevelText(upgrade)->getString(), "LV.2");
        EXPECT_EQ(shop->getCostText(upgrade)->getString(),
                  Common::digitOmission((upgrade + 1) * 150.0, true));
        EXPECT_EQ(shop->getPointText()->getString(), "0");
        // The purchase used up the points, so the same row must lock itself at once at its new,
        // higher price.
        EXPECT_FALSE(unlocked(shop->getUpgradeButton(upgrade)));
        shop->removeFromParent();
        // Puts the stored level back so that the shops for the remaining rows open from the same
        // state.
        UDManager::setDataInt(kLevelKeys[upgrade], 1);
    }
}

TEST_F(ShopLayerTest, APurchaseThatLeavesTooFewPointsLocksTheOtherRowsAtOnce) {
    // The dearest row costs 4 x 100 = 400, so 450 is enough for any one row but not for two of the
    // dearer ones.
    ShopLayer* shop = open(4, 450); // every row affordable alone
    for (Upgrade upgrade : kAll) {
        EXPECT_TRUE(unlocked(shop->getUpgradeButton(upgrade)));
    }
    tap(shop->getUpgradeButton(ShopLayer::GrowSpeed)); // 300: 150 left
    // With 150 points left, body size at 100 is still affordable, while move speed at 200 and
    // special attack at 400 are not. Rows that were not tapped have to be updated too.
    EXPECT_TRUE(unlocked(shop->getUpgradeButton(ShopLayer::BodySize)));
    EXPECT_FALSE(unlocked(shop->getUpgradeButton(ShopLayer::MoveSpeed)));
    EXPECT_FALSE(unlocked(shop->getUpgradeButton(ShopLayer::SpecialAttack)));
    EXPECT_EQ(shop->getPointText()->getString(), "150");
}

TEST_F(ShopLayerTest, TheLastBuyableLevelCanBeBoughtOnceAndThenReadsMax) {
    UDManager::setDataInt(UDManager::BodySizeLevelKey, 99998);
    // Level 99998 lies far beyond the five table entries set in SetUp, and 1e60 points cover its
    // price. Points therefore cannot be the reason for the lock that follows.
    ShopLayer* shop = open(4, 1e60);
    EXPECT_EQ(shop->getLevelText(ShopLayer::BodySize)->getString(), "LV.99998");
    ASSERT_TRUE(unlocked(shop->getUpgradeButton(ShopLayer::BodySize)));
    tap(shop->getUpgradeButton(ShopLayer::BodySize));
    EXPECT_EQ(level(ShopLayer::BodySize), 99999);
    EXPECT_EQ(shop->getLevelText(ShopLayer::BodySize)->getString(), "LV.MAX");
    EXPECT_FALSE(unlocked(shop->getUpgradeButton(ShopLayer::BodySize)));
    // There are points to spare, so this tap shows that the top level itself stops a further
    // purchase.
    tap(shop->getUpgradeButton(ShopLayer::BodySize));
    EXPECT_EQ(level(ShopLayer::BodySize), 99999);
}

TEST_F(ShopLayerTest, UpToTheShopStepOnlyBodySizeAndMoveSpeedAreForSaleAndThereIsNoWayOut) {
    for (int step : {0, 1, 2}) {
        SCOPED_TRACE(step);
        ShopLayer* shop = open(step, 1e6);
        EXPECT_TRUE(unlocked(shop->getUpgradeButton(ShopLayer::BodySize)));
        EXPECT_TRUE(unlocked(shop->getUpgradeButton(ShopLayer::MoveSpeed)));
        EXPECT_FALSE(unlocked(shop->getUpgradeButton(ShopLayer::GrowSpeed)));
        EXPECT_FALSE(unlocked(shop->getUpgradeButton(ShopLayer::SpecialAttack)));
        EXPECT_FALSE(unlocked(shop->getBackButton()));
        EXPECT_FALSE(unlocked(shop->getRetryButton()));
        // The buttons are tapped as well as inspected, since a button that looks locked could
        // still run its callback.
        tap(shop->getBackButton());
        tap(shop->getRetryButton());
        EXPECT_EQ(backs + retries, 0);
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, TheShopDialogComesAfterTheFadeInAndItsCloseBringsTwoHundredPointsAndStepThree) {
    setTutorialStep(2);
    UDManager::setPoint(50);
    // Built by hand because open() waits 0.6 s, which would skip the moment at 0.4 s when no
    // dialog may be there yet.
    engine::Ref<ShopLayer> shop = ShopLayer::create();
    scene->addChild(shop);
    seconds(0.4);
    EXPECT_EQ(findDialog(shop), nullptr);
    seconds(0.2);
    DialogLayer* dialog = findDialog(shop);
    ASSERT_NE(dialog, nullptr);
    EXPECT_DOUBLE_EQ(UDManager::getPoint(), 50);
    EXPECT_FALSE(unlocked(shop->getUpgradeButton(ShopLayer::BodySize)));

    // One tap per page; after each, the dialog needs time before it takes the next touch. The last
    // tap closes it, and that is when the step and the points change.
    for (std::size_t page = 0; page < dialog->getPages().size(); ++page) {
        for (int frame = 0; frame < 600 && !dialog->isTouchable(); ++frame) {
            step();
        }
        tap(dialog);
    }
    EXPECT_EQ(tutorialStep(), 3);
    // The 50 points from the start plus the gift of 200. This pays for either row at level 1, at
    // 100 and 200, so the way back is still locked.
    EXPECT_DOUBLE_EQ(UDManager::getPoint(), 250);
    EXPECT_EQ(shop->getPointText()->getString(), "250");
    EXPECT_TRUE(unlocked(shop->getUpgradeButton(ShopLayer::BodySize)));
    EXPECT_TRUE(unlocked(shop->getUpgradeButton(ShopLayer::MoveSpeed)));
    EXPECT_GT(shop->getUpgradeButton(ShopLayer::BodySize)->getNumberOfRunningActions(), 0u); // highlighted
    EXPECT_FALSE(unlocked(shop->getBackButton()));
}

TEST_F(ShopLayerTest, AtTheShopStepBackOpensOnceNoPurchaseTowardsLevelThreeIsLeft) {
    struct Case {
        const char* name;
        int body;
        int move;
        double points;
        bool backOpen;
    };
    // Back stays shut while a row below level 3 can be paid for. With levels 3 and 2, move speed
    // costs 300: 1000 points keep back shut, while 10 points open it, since the player could
    // otherwise be stuck. A row beyond 3 counts as done, as in the last two cases.
    for (const Case& c : {
             Case{"both at three", 3, 3, 0, true},
             Case{"move speed still affordable", 3, 2, 1000, false},
             Case{"body size still affordable", 2, 3, 1000, false},
             Case{"the missing level is out of reach", 3, 2, 10, true},
             Case{"neither is affordable", 1, 1, 10, true},
             Case{"one past three, the other at three", 5, 3, 1e6, true},
             Case{"one past three, the other affordable below", 5, 2, 1e6, false},
         }) {
        SCOPED_TRACE(c.name);
        UDManager::setDataInt(UDManager::BodySizeLevelKey, c.body);
        UDManager::setDataInt(UDManager::MoveSpeedLevelKey, c.move);
        ShopLayer* shop = open(3, c.points);
        EXPECT_EQ(unlocked(shop->getBackButton()), c.backOpen);
        EXPECT_FALSE(unlocked(shop->getRetryButton()));
        EXPECT_FALSE(unlocked(shop->getUpgradeButton(ShopLayer::GrowSpeed)));
        EXPECT_EQ(unlocked(shop->getUpgradeButton(ShopLayer::BodySize)),
                  c.body != 3 && c.points >= cost(ShopLayer::BodySize));
        EXPECT_EQ(unlocked(shop->getUpgradeButton(ShopLayer::MoveSpeed)),
                  c.move != 3 && c.points >= cost(ShopLayer::MoveSpeed));
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, BuyingTheLastTutorialLevelOpensAndHighlightsBackButNotRetry) {
    UDManager::setDataInt(UDManager::BodySizeLevelKey, 3);
    UDManager::setDataInt(UDManager::MoveSpeedLevelKey, 2);
    // Exactly the price, so the purchase brings both rows to level 3 and leaves nothing over.
    ShopLayer* shop = open(3, 300); // move speed at level 2 costs 300
    EXPECT_FALSE(unlocked(shop->getBackButton()));
    tap(shop->getUpgradeButton(ShopLayer::MoveSpeed));
    EXPECT_EQ(level(ShopLayer::MoveSpeed), 3);
    EXPECT_TRUE(unlocked(shop->getBackButton()));
    // A running action on the button is how the tests recognise a highlight.
    EXPECT_GT(shop->getBackButton()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(unlocked(shop->getRetryButton()));
    EXPECT_FALSE(unlocked(shop->getUpgradeButton(ShopLayer::MoveSpeed)));

    tap(shop->getBackButton());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(shop->getParent(), scene.get()); // fading out
    // The shop is still in the scene while it fades, so a second tap can reach it and must not
    // call back again.
    tap(shop->getBackButton());
    seconds(0.6);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(shop->getParent(), nullptr);
}

TEST_F(ShopLayerTest, FromStepFourEveryRowAndBothWaysOutAreOpen) {
    ShopLayer* shop = open(4, 1e6);
    for (Upgrade upgrade : kAll) {
        EXPECT_TRUE(unlocked(shop->getUpgradeButton(upgrade)));
    }
    EXPECT_TRUE(unlocked(shop->getBackButton()));
    // The button exists in the layout but is not shown to the player.
    EXPECT_FALSE(shop->findDescendantByName("ResetButton")->isVisible());
    tap(shop->getRetryButton());
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(backs, 0);
    seconds(0.6);
    // After a retry the shop removes itself from the scene, just as it does after going back.
    EXPECT_EQ(shop->getParent(), nullptr);
}

} // namespace
