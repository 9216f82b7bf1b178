#include "PictureMatch.h"
#include "engine/platform/HeadlessDriver.h"
#include "game/play/PlaySceneFixture.h"

#include <string>

namespace {

/// The real main game scene (fixed date and seed, the fixture's saved data) drawn headless after a fixed
/// run of frames and touches.
class PlayScreenPicture : public play_testing::PlaySceneFixture {
protected:
    void SetUp() override {
        driver = engine::HeadlessDriver::create(640, 1136);
        ASSERT_TRUE(driver);
        PlaySceneFixture::SetUp();
        controller().setRenderer(nullptr); // drawn only for the shot
    }
    void TearDown() override {
        PlaySceneFixture::TearDown();
        driver.reset();
    }

    std::string shot(const std::string& name) {
        controller().setRenderer(&driver->getRenderer());
        step();
        controller().setRenderer(nullptr);
        const std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(driver->saveScreenshot(path));
        return path;
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
};

// Mid-game: the header with the score, rank and countdown labels and the stage progress, and the top of
// the field with creatures of many sizes, turned and breathing (the rest of the screen adds little but
// size to the reference).
TEST_F(PlayScreenPicture, MidGameMatchesTheReference) {
    enter();
    ASSERT_TRUE(waitForIntro());
    drag({320, 300}, {420, 360}, 10, true);
    step(120);
    touch(engine::TouchPhase::Moved, {220, 260}, touchId);
    step(60);
    EXPECT_TRUE(picture_testing::matchesReference(shot("mid-game"), "play-mid-game", {0, 100, 640, 560}));
}

// The HUD strip under the banner, as the configuration's switch says: the high score alone (as
// bundled), or the rank the desktop host saved, alternating with the high score.
TEST_F(PlayScreenPicture, TheHudShowsTheHighScoreOrTheRankAsConfigured) {
    for (bool highScoreOnly : {true, false}) {
        SCOPED_TRACE(highScoreOnly);
        configureHud(highScoreOnly, 12345, 3);
        enter();
        step(30);
        const std::string name = highScoreOnly ? "hud-high-score" : "hud-rank";
        EXPECT_TRUE(picture_testing::matchesReference(shot(name), name, {0, 100, 640, 136}));
    }
}

// The daily bonus: its frame on the field; right after the tap, the frame fading over the result
// screen with the rectangle placeholder held back; then the result screen with the rectangle in its
// free band.
TEST_F(PlayScreenPicture, TheBonusScreenIsCoveredByNoPlaceholder) {
    UDManager::setDataInt(UDManager::BeforeLaunchTimeKey, 20160703);
    UDManager::setDataDouble(UDManager::LastPlayedPointKey, 1000);
    UDManager::setPoint(5000);
    enter([](MainGameScene& scene) { scene.gameOverLayerCallback = nullptr; });
    ASSERT_NE(gameScene->getLoginBonusFrame(), nullptr);
    step(40);
    const picture_testing::Crop field{0, 300, 640, 560};
    EXPECT_TRUE(picture_testing::matchesReference(shot("bonus-frame"), "bonus-frame", field));

    engine::Node* frame = gameScene->getLoginBonusFrame();
    tap(frame->convertToWorldSpace({frame->getContentSize().width * 0.5f, 85}));
    step(10);
    EXPECT_FALSE(desktopHost()->isRectangleShown());
    EXPECT_TRUE(picture_testing::matchesReference(shot("bonus-taken"), "bonus-taken", field));
    step(40);
    EXPECT_TRUE(desktopHost()->isRectangleShown());
    EXPECT_TRUE(picture_testing::matchesReference(shot("bonus-result"), "bonus-result", field));
}

} // namespace
