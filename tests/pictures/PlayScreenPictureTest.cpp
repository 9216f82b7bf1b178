#include "PlayScreenPicture.h"

#include "PictureMatch.h"
#include "core/UDManager.h"
#include "menus/PictureLayer.h"
#include "play/DrawingOptions.h"

#include <string>

namespace {

using picture_testing::PlayScreenPicture;

// Mid-game: the header with the score, rank and countdown labels and the stage progress, and the top of
// the field with creatures of many sizes, turned and breathing (the rest of the screen adds little but
// size to the reference).
TEST_F(PlayScreenPicture, MidGameMatchesTheReference) {
    ASSERT_NO_FATAL_FAILURE(playToMidGame());
    EXPECT_TRUE(picture_testing::matchesReference(shot("mid-game"), "play-mid-game", {0, 100, 640, 560}));
}

// The danger cue on the same field: a dashed ring and an "!" on each creature larger than the ball.
TEST_F(PlayScreenPicture, TheDangerCueMarksTheLargerCreatures) {
    ASSERT_NO_FATAL_FAILURE(playToMidGame());
    drawingOptions().dangerCue = true;
    const bool matches =
        picture_testing::matchesReference(shot("danger-cue"), "play-danger-cue", {0, 100, 640, 560});
    drawingOptions() = {};
    EXPECT_TRUE(matches);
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

// Waiting for the first touch: the blinking prompt at its brightest, white with its dark rim on the
// first world's light greens.
TEST_F(PlayScreenPicture, TheTouchPromptReadsOnTheField) {
    enter();
    ASSERT_TRUE(waitForIntro());
    step(59); // its blink has faded in for a second
    EXPECT_TRUE(
        picture_testing::matchesReference(shot("touch-prompt"), "play-touch-prompt", {150, 896, 340, 80}));
}

// The picture book's detail panel on the first kind: the strip's neighbour is cut at the picture card's
// edge, not drawn over the frame's rim and under the arrow. The frame alone is compared.
TEST_F(PlayScreenPicture, ThePictureBookStripIsCutToItsCard) {
    enter();
    UDManager* ud = UDManager::shareUDManager();
    for (int kind = 1; kind <= 3; ++kind) {
        UDManager::setDataInt(ud->getEnemyDiscoveryKey(kind), 4);
    }
    gm().updateEnemyDetail();
    engine::Ref<PictureLayer> book = PictureLayer::create();
    ASSERT_TRUE(book);
    running->addChild(book, 10);
    step(30);
    book->setDetatil(true);
    step(60);
    EXPECT_TRUE(picture_testing::matchesReference(shot("picture-book-strip"), "picture-book-strip",
                                                  {28, 400, 584, 380}));
}

} // namespace
