/*
 * Brings menu screens to a chosen moment in a weightless physics scene, saves a picture of that
 * moment and checks values the same screen shows. A test first seeds the saved store, the shared
 * tables or the tutorial messages, then creates its layer, adds it to the scene and steps frames
 * until the moment has come. The controller draws through a 640 by 1136 renderer that the test
 * object owns, so it has to be attached before a picture is taken and detached before it is
 * destroyed.
 */
#include "core/GameManager.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/menus/MenusFixture.h"
#include "menus/DialogLayer.h"
#include "menus/GameOverLayer.h"
#include "menus/MovieAdLayer.h"
#include "menus/PictureLayer.h"
#include "menus/ShopLayer.h"

#include <filesystem>
#include <memory>

namespace {

/// The screens drawn by the software renderer, each saved under MENUS_SHOT_DIR for review.
class MenusShotTest : public menus_testing::MenusFixture {
protected:
    // The scene is swapped before the background is added, since a child given to the earlier
    // scene would be lost with it. The levels and costs are statics of Common, so they are set
    // again here for each test rather than inherited from the one before.
    void SetUp() override {
        MenusFixture::SetUp();
        runWeightlessPhysicsScene();
        renderer = engine::HeadlessRenderer::create(640, 1136);
        ASSERT_NE(renderer, nullptr);
        controller().setRenderer(renderer.get());
        std::filesystem::create_directories(MENUS_SHOT_DIR);
        scene->addChild(engine::LayerColor::create({40, 40, 60, 255}));
        gm().loadGameData();
        Common::CostTable = {100, 150, 250, 400, 600, 1e9, 3.4e13, 5.6e17};
        Common::shopBodySize = 1;
        Common::shopMoveSpeed = 2;
        Common::shopGrowSpeed = 3;
        Common::shopSpecialAttack = 4;
        Common::forgetCostMultipliers();
    }
    // The controller is handed a plain pointer, so it has to let go of the renderer before the
    // renderer is destroyed. The base teardown comes last because it ends what the controller runs
    // on.
    void TearDown() override {
        controller().setRenderer(nullptr);
        renderer.reset();
        MenusFixture::TearDown();
    }
    // Steps one frame so that changes made since the last step are drawn. That frame also moves
    // the screen on by 1/60 s, which callers have to count in.
    void shot(const std::string& name) {
        step();
        EXPECT_TRUE(renderer->saveScreenshot(std::string(MENUS_SHOT_DIR) + "/" + name + ".png"));
    }
    // Seven eaten per kind number: kind 3 is stored with 21.
    static void record(const std::map<int, int>& statuses) { recordBook(statuses, 7); }

    std::unique_ptr<engine::HeadlessRenderer> renderer;
};

TEST_F(MenusShotTest, TheResultCountsUpFromTheSavedTotalToTheNewOne) {
    HostSettings noAds;
    noAds.showAds = false;
    installHost(noAds);
    setTutorialStep(12);
    Common::MaxStage = 3;
    setMovieBoostCount(1);
    gm().fromGame = true;
    Common::BreakBlockCount = 123456789;
    UDManager::setPoint(5000);
    engine::Ref<GameOverLayer> result = GameOverLayer::create();
    result->setPointText();
    scene->addChild(result);
    // The wait gives up after 120 frames, two seconds, so a count that never starts fails the
    // assertion below instead of hanging.
    for (int frame = 0; frame < 120 && !result->isUpdateScheduled(); ++frame) {
        step();
    }
    ASSERT_TRUE(result->isUpdateScheduled());
    shot("result-count-first");
    // The shot's own frame is the first step of the count, one forty-fifth of the gain: 5000 +
    // 123456789 / 45 = 2748484.2.
    EXPECT_EQ(result->getPointText()->getString(), Common::digitOmission(5000 + 123456789 / 45.0, false));
    while (result->isUpdateScheduled()) {
        step();
    }
    seconds(1.2);
    shot("result-count-last");
    EXPECT_EQ(result->getPointText()->getString(), Common::digitOmission(123461789, false));
}

TEST_F(MenusShotTest, TheShopLocksItsRowsAtTheTutorialAndOpensThemLater) {
    std::vector<std::vector<std::string>> messages = defaultMessages();
    messages[2] = {"ショップでは\nポイントをつかって\nハナタマをパワーアップできるよ。"};
    setMessages(messages);
    for (int tutorial : {2, 4}) {
        setTutorialStep(tutorial);
        UDManager::setPoint(520);
        engine::Ref<ShopLayer> shop = ShopLayer::create();
        scene->addChild(shop);
        seconds(3); // at step 2 its dialog has appeared over it
        shot("shop-step-" + std::to_string(tutorial));
        // Showing the shop, and at step 2 its dialog, must not by itself move the tutorial on.
        EXPECT_EQ(tutorialStep(), tutorial);
        EXPECT_EQ(shop->getUpgradeButton(ShopLayer::GrowSpeed)->isBright(), tutorial == 4);
        shop->removeFromParent();
        step(1);
    }
}

TEST_F(MenusShotTest, ThePictureBookShowsItsBoxAndTheStripAtBothEnds) {
    // Status 2 is a new find and 4 one without a badge; kinds left out are stored as 1,
    // undiscovered.
    record({{1, 2}, {2, 4}, {3, 4}, {5, 2}, {8, 4}, {13, 4}, {21, 4}, {34, 4}, {35, 4}});
    engine::Ref<PictureLayer> book = PictureLayer::create();
    scene->addChild(book);
    seconds(1.5);
    shot("library-box");
    book->setDetatil(true);
    seconds(1);
    shot("library-strip-kind-1");
    EXPECT_EQ(book->getCurrentIndex(), 1);
    // Kind k rests at k - 1 spacings to the left, so 34 spacings bring up kind 35.
    book->getScrollView()->setContentOffset({-PictureLayer::kStripSpacing * 34, 0});
    seconds(1);
    shot("library-strip-kind-35");
    EXPECT_EQ(book->getCurrentIndex(), 35);
}

TEST_F(MenusShotTest, TheMovieOfferShowsItsReward) {
    Common::watchMovieRatio = 3;
    engine::Ref<MovieAdLayer> offer = MovieAdLayer::create();
    offer->setGetPoint(4567890);
    scene->addChild(offer);
    seconds(1.2);
    shot("movie-offer");
    // The offer shows the points times the ratio: 4567890 * 3 = 13703670.
    EXPECT_EQ(offer->getHighPointText()->getString(), Common::digitOmission(4567890 * 3.0, true));
}

TEST_F(MenusShotTest, ADialogPageInTutorialAndInStoryMode) {
    std::vector<std::vector<std::string>> messages = defaultMessages();
    messages[0] = {"ようこそ！\nハナタマをうごかして\nちいさな生きものを食べよう。"};
    messages[17] = {"とうとう15ステージ目までやってきた。\nここから世界はもういちど広がっていく。\n"
                    "まだ見ぬ生きものたちが、きみを待っている。"};
    setMessages(messages);
    struct Case {
        int step;
        const char* name;
    };
    for (const Case& c : {Case{0, "dialog-tutorial"}, Case{18, "dialog-story"}}) {
        setTutorialStep(c.step);
        engine::Ref<DialogLayer> dialog = DialogLayer::create();
        scene->addChild(dialog);
        // At most ten seconds of frames, so a dialog that never becomes touchable cannot hang the
        // run.
        for (int frame = 0; frame < 600 && !dialog->isTouchable(); ++frame) {
            step();
        }
        seconds(0.5);
        shot(c.name);
        EXPECT_EQ(dialog->getTextNode()->getOpacity(), 255);
        dialog->removeFromParent();
        step();
    }
}

} // namespace
