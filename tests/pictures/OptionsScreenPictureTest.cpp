/*
 * Stacks the options screen on the pause screen over a running play scene, drives it by key
 * presses, and compares the whole picture with the reference.
 */
#include "OptionsScreen.h"
#include "PauseScreen.h"
#include "PictureMatch.h"
#include "PlayScreenPicture.h"
#include "PlayerOptions.h"

namespace {

using OptionsScreenPicture = picture_testing::PlayScreenPicture;

// Over the pause screen over the play field, the effects row chosen and turned down.
TEST_F(OptionsScreenPicture, TheOptionsOverThePausedFieldMatchTheReference) {
    enter();
    step(30);
    gameScene->addChild(hanatama::PauseScreen::create({}, {}), 1'000'000);
    engine::Ref<hanatama::OptionsScreen> options =
        hanatama::OptionsScreen::create((dir / hanatama::PlayerOptions::kFileName).string(), {});
    gameScene->addChild(options, 1'000'001);
    options->press(hanatama::OptionsScreen::Key::Down);
    for (int i = 0; i < 3; ++i) {
        options->press(hanatama::OptionsScreen::Key::Left);
    }
    EXPECT_TRUE(picture_testing::matchesReference(shot("options-screen"), "options-screen"));
    // Puts the default options back for later tests in this process; the EXPECT above lets this
    // run even when the pictures differ.
    hanatama::PlayerOptions{}.apply();
}

} // namespace
