/*
 * Checks which analytics lines the menu screens leave behind. Building a screen must report its
 * name, opening the story dialog must report a stage, and a purchase or button tap in the shop
 * must report an event. The fixture runs a fresh scene with ads turned off and fixed shop prices,
 * and the tests then search the collected lines.
 */
#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "game/menus/MenusFixture.h"
#include "menus/DialogLayer.h"
#include "menus/GameOverLayer.h"
#include "menus/MovieAdLayer.h"
#include "menus/PictureLayer.h"
#include "menus/ShopLayer.h"

#include <algorithm>

namespace {

class TrackingTest : public menus_testing::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        scene = engine::createSceneWithPhysics();
        controller().reset();
        controller().runWithScene(scene);
        HostSettings noAds;
        noAds.showAds = false;
        installHost(noAds);
        gm().loadGameData();
        Common::CostTable = {100};
        Common::shopBodySize = 1;
        Common::forgetCostMultipliers();
    }
    // True only if a whole line equals the text, so a longer line that merely contains it does not
    // count.
    bool logged(const std::string& line) const {
        const std::vector<std::string> lines = analytics();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(TrackingTest, EachScreenReportsItsNameWhenBuilt) {
    struct Case {
        const char* screen;
        std::function<engine::Ref<engine::Node>()> build;
    };
    for (const Case& c :
         {Case{"チュートリアル", [] { return engine::Ref<engine::Node>(DialogLayer::create()); }},
          Case{"ショップ", [] { return engine::Ref<engine::Node>(ShopLayer::create()); }},
          Case{"リザルト", [] { return engine::Ref<engine::Node>(GameOverLayer::create()); }},
          Case{"Library", [] { return engine::Ref<engine::Node>(PictureLayer::create()); }},
          Case{"プレゼント(動画)", [] { return engine::Ref<engine::Node>(MovieAdLayer::create()); }}}) {
        SCOPED_TRACE(c.screen);
        // The line must be missing before the build, so that the check further down can be met
        // only by this screen and not by one built earlier in the loop.
        EXPECT_FALSE(logged(std::string("screen ") + c.screen));
        engine::Ref<engine::Node> screen = c.build();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(logged(std::string("screen ") + c.screen));
    }
}

TEST_F(TrackingTest, TheStoryDialogNamesItsStageAndAPurchaseItsNewLevel) {
    // The step and the reported stage are different counts: step 18 is reported as Stage15.
    setTutorialStep(18);
    engine::Ref<DialogLayer> dialog = DialogLayer::create();
    EXPECT_TRUE(logged("event チュートリアル Stage15クリア(初ループ) 1"));

    setTutorialStep(4);
    UDManager::setPoint(1000);
    engine::Ref<ShopLayer> shop = ShopLayer::create();
    scene->addChild(shop);
    seconds(0.6);
    tap(shop->getUpgradeButton(ShopLayer::BodySize));
    // The number at the end is the event's value: the new level, 2, for a purchase, and 1 for the
    // plain button tap below.
    EXPECT_TRUE(logged("event 強化 体の大きさ Lv.2 2"));
    tap(shop->getTwitterButton());
    EXPECT_TRUE(logged("event ボタンタップ Twitter 1"));
}

} // namespace
