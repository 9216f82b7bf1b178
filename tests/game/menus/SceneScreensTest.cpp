/*
 * Runs the actual main game scene and checks how it hands over between its screens: the first-play
 * dialog, the result, the shop and the book. Each test sets the tutorial step, enters the scene,
 * then taps buttons and finds the screens among the scene's children by type and z-order. The
 * tutorial step must be set before entering, since it decides which way the scene starts.
 * SoundManager is a shared instance, so its state is put back before each test.
 */
#include "engine/anim/AnimationRegistry.h"
#include "engine/ui/Button.h"
#include "game/menus/MenusFixture.h"
#include "menus/DialogLayer.h"
#include "menus/GameOverLayer.h"
#include "menus/PictureLayer.h"
#include "menus/ShopLayer.h"
#include "play/MainGameScene.h"
#include "play/StatusLayer.h"
#include "sound/SoundManager.h"

namespace {

/// The real main game scene with the real screens over it.
class SceneScreensTest : public menus_testing::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        for (const char* animation : {"effect_small.ssbp", "paku_effect.ssbp", "effect_nose.ssbp"}) {
            ASSERT_TRUE(engine::AnimationRegistry::shared().addFile(animation).ok()) << animation;
        }
        HostSettings noAds; // the placeholders would take the taps
        noAds.showAds = false;
        installHost(noAds);
        SoundManager::getInstance()->resetSEPlayAble();
        // The tests read -1 as no music playing, so an id left by an earlier test would spoil the
        // checks.
        SoundManager::getInstance()->bgmAudioId = -1;
        gm().loadGameData();
    }
    void TearDown() override {
        // The raw pointer leads into the scene held by running, so it is cleared first. Both go
        // before the fixture takes down what the scene was built on.
        gameScene = nullptr;
        running = nullptr;
        MenusFixture::TearDown();
    }
    void enter() {
        running = MainGameScene::createScene();
        ASSERT_TRUE(running);
        // createScene() returns an outer scene whose first child is the game scene itself; the
        // cast and the check below guard that layout.
        gameScene = dynamic_cast<MainGameScene*>(running->getChildren().front().get());
        ASSERT_NE(gameScene, nullptr);
        controller().runWithScene(running);
        // The scene is started without a transition here, so the end-of-transition hook is called
        // directly.
        gameScene->onEnterTransitionDidFinish();
    }
    // Finds a screen by both type and layer order. Null means that it is not open, which the tests
    // use to confirm that a closed screen has really gone.
    template <class T> T* child(int z) const {
        for (const engine::Ref<engine::Node>& node : gameScene->getChildren()) {
            auto* screen = dynamic_cast<T*>(node.get());
            if (screen && node->getLocalZOrder() == z) {
                return screen;
            }
        }
        return nullptr;
    }

    engine::Ref<engine::Scene> running;
    MainGameScene* gameScene = nullptr;
};

TEST_F(SceneScreensTest, TheFirstPlayStartsWithItsOwnSoundAfterTheTutorialDialog) {
    setTutorialStep(0);
    enter();
    step(2);
    DialogLayer* dialog = child<DialogLayer>(MainGameScene::TutorialDialogZ);
    ASSERT_NE(dialog, nullptr);
    // A dialog does not take touches at once. The limit of 600 frames makes a dialog that never
    // becomes ready fail the checks below instead of hanging the test.
    for (int frame = 0; frame < 600 && !dialog->isTouchable(); ++frame) {
        step();
    }
    tap(dialog);
    EXPECT_EQ(tutorialStep(), 1);
    step(2);
    // The first-play branch stops the music for its own sound and starts the stage music 6 s later.
    EXPECT_EQ(SoundManager::getInstance()->bgmAudioId, -1);
    seconds(6.2);
    EXPECT_NE(SoundManager::getInstance()->bgmAudioId, -1);
}

TEST_F(SceneScreensTest, AfterAGameTheResultOpensTheShopAndTheBookAndComesBackEachTime) {
    setTutorialStep(12);
    UDManager::setDataInt(UDManager::TotalGamePlayCountKey, 1);
    enter();
    seconds(0.5);
    // The score has to be in place before gameOver(), because the result layer counts it into the
    // points: 300 after 2.5 s.
    Common::BreakBlockCount = 300;
    gameScene->gameOver();
    GameOverLayer* result = gameScene->getGameOverLayer();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(child<GameOverLayer>(MainGameScene::GameOverLayerZ), result);
    seconds(2.5);
    EXPECT_DOUBLE_EQ(UDManager::getPoint(), 300);

    tap(result->getShopButton());
    ShopLayer* shop = child<ShopLayer>(MainGameScene::ShopLayerZ);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(gameScene->getStatusLayer()->isVisible());
    // The result stays in the scene underneath the shop, so its buttons must stop taking touches
    // meant for the shop.
    EXPECT_FALSE(result->getRetryButton()->isTouchEnabled());
    seconds(0.6);
    tap(shop->getBackButton());
    // Longer than the shop's own fade-out, because the result must also be back at full opacity
    // with its buttons live.
    seconds(1.1);
    EXPECT_EQ(child<ShopLayer>(MainGameScene::ShopLayerZ), nullptr);
    EXPECT_TRUE(gameScene->getStatusLayer()->isVisible());
    EXPECT_EQ(result->getDisplayedOpacity(), 255);
    EXPECT_TRUE(isLive(result->getLibraryButton()));

    tap(result->getLibraryButton());
    PictureLayer* book = child<PictureLayer>(MainGameScene::PictureLayerZ);
    ASSERT_NE(book, nullptr);
    seconds(0.6);
    tap(book->getBackButton());
    seconds(1.1);
    EXPECT_EQ(child<PictureLayer>(MainGameScene::PictureLayerZ), nullptr);
    ASSERT_TRUE(isLive(result->getRetryButton()));

    tap(result->getRetryButton());
    seconds(0.6);
    // The old scene is still held by running, so its address cannot be reused and a different
    // pointer does mean a new scene.
    EXPECT_NE(controller().getRunningScene(), running.get());
}

} // namespace
