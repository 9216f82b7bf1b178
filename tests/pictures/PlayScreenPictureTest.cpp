#include "PlayScreenPicture.h"

#include "PictureMatch.h"
#include "core/UDManager.h"
#include "menus/PictureLayer.h"

#include <string>

namespace {

using picture_testing::PlayScreenPicture;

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
