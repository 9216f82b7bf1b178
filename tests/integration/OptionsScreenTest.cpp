/*
 * Drives the options screen by keys and by taps, and the pause screen's way into it. A change made
 * on the screen has to show in three places at once: the screen's own options, the live audio and
 * drawing settings, and the options file, which the tests load again to compare. The first test is
 * one long walk through the rows, in which each step starts from the row and values the step
 * before left. Loading is also tested alone, with files whose fields are missing, of the wrong
 * type or out of range.
 */
#include "OptionsScreen.h"

#include "PauseScreen.h"
#include "PlayerOptions.h"
#include "engine/audio/AudioEngine.h"
#include "play/DrawingOptions.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using hanatama::OptionsScreen;
using hanatama::PlayerOptions;

class OptionsScreenTest : public testing_support::EngineFixture {
protected:
    // The screen changes settings shared by the whole process, the audio levels and the drawing
    // options. Applying the defaults here keeps a test's last values from leaking into the next
    // test.
    void TearDown() override {
        PlayerOptions{}.apply();
        EngineFixture::TearDown();
    }

    // Press and release are queued together, so one step delivers a whole click at one point.
    void tap(engine::Vec2 point) {
        controller().queueTouch(engine::TouchPhase::Began, 1, point);
        controller().queueTouch(engine::TouchPhase::Ended, 1, point);
        step();
    }

    static float level(engine::AudioChannel channel) {
        return engine::AudioEngine::shared().getChannelLevel(channel);
    }

    testing_support::TempDir dir;
};

TEST_F(OptionsScreenTest, KeysAndClicksChangeTheVolumesWhichAreHeardAndSavedAtOnce) {
    const std::string path = dir.file(PlayerOptions::kFileName);
    int closes = 0;
    engine::Ref<OptionsScreen> screen = OptionsScreen::create(path, [&] { ++closes; });
    scene->addChild(screen, 1000);
    step();
    EXPECT_EQ(screen->options(), PlayerOptions{}) << "a new player hears the game as it is";

    screen->press(OptionsScreen::Key::Left);
    EXPECT_EQ(screen->options().musicPercent, 90);
    EXPECT_FLOAT_EQ(level(engine::AudioChannel::Music), 0.9f);
    EXPECT_EQ(PlayerOptions::load(path).musicPercent, 90);

    // The second row, the effects volume: 12 presses of 10 would take 100 to −20, so the last two
    // have to be held at 0.
    screen->press(OptionsScreen::Key::Down);
    for (int i = 0; i < 12; ++i) {
        screen->press(OptionsScreen::Key::Left);
    }
    EXPECT_EQ(screen->options().effectsPercent, 0) << "stops at 0";
    EXPECT_FLOAT_EQ(level(engine::AudioChannel::Effects), 0.0f);
    screen->press(OptionsScreen::Key::Down);
    screen->press(OptionsScreen::Key::Right);
    EXPECT_TRUE(screen->options().dangerCue) << "right turns the switch on";
    EXPECT_TRUE(drawingOptions().dangerCue) << "and the field draws it at once";
    screen->press(OptionsScreen::Key::Right);
    EXPECT_TRUE(screen->options().dangerCue);
    screen->press(OptionsScreen::Key::Left);
    EXPECT_FALSE(screen->options().dangerCue);
    EXPECT_FALSE(PlayerOptions::load(path).dangerCue);
    screen->press(OptionsScreen::Key::Down);
    screen->press(OptionsScreen::Key::Right);
    EXPECT_TRUE(drawingOptions().reducedMotion);
    EXPECT_TRUE(PlayerOptions::load(path).reducedMotion);
    // Switched off again so that the final comparison, which expects reduced motion to be off,
    // holds. The next Down leaves the fourth and last row and wraps to music, which Right takes
    // from 90 back to 100.
    screen->press(OptionsScreen::Key::Left);
    screen->press(OptionsScreen::Key::Down);
    screen->press(OptionsScreen::Key::Right);
    EXPECT_EQ(screen->options().musicPercent, 100) << "down from the last row comes back to the first";
    screen->press(OptionsScreen::Key::Right);
    EXPECT_EQ(screen->options().musicPercent, 100) << "stops at 100";

    // The buttons: music's −, effects' +, the danger cue's switch, then close.
    const float middle = screen->getContentSize().height / 2;
    // From 100, 0 and off, the three clicks give 90, 10 and on. The points are fixed offsets from
    // the screen's middle, so a change of its layout has to be made here as well.
    tap({308, middle + 150});
    tap({532, middle + 30});
    tap({467, middle - 90});
    EXPECT_EQ(screen->options(), (PlayerOptions{90, 10, true}));
    EXPECT_EQ(closes, 0);
    tap({320, middle - 330});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(PlayerOptions::load(path), (PlayerOptions{90, 10, true}));
}

TEST_F(OptionsScreenTest, AnOptionsFileWithBadFieldsKeepsTheDefaultsForThem) {
    const std::string path = dir.file(PlayerOptions::kFileName);
    // The expected values list music, effects, then the switches; those left out are off. A number
    // is no substitute for a switch, nor a string or a fraction for a percentage. In the file cut
    // short, even the readable 40 is dropped, because the text as a whole does not parse.
    const struct {
        const char* text;
        PlayerOptions read;
    } cases[] = {
        {R"({"musicPercent": 40, "effectsPercent": 70})", {40, 70}},
        {R"({"dangerCue": true, "dangerCueOffered": true, "reducedMotion": true})",
         {100, 100, true, true, true}},
        {R"({"dangerCue": 1, "dangerCueOffered": "yes"})", {100, 100}},
        {R"({"musicPercent": 140, "effectsPercent": -1})", {100, 100}},
        {R"({"musicPercent": "40", "effectsPercent": 55.5})", {100, 100}},
        {R"({"musicPercent": 40)", {100, 100}},
        {"[]", {100, 100}},
    };
    for (const auto& c : cases) {
        // The temporary stream replaces the last case's text and is closed at the end of the
        // statement, so load() reads the whole text.
        std::ofstream(path) << c.text;
        EXPECT_EQ(PlayerOptions::load(path), c.read) << c.text;
    }
}

TEST_F(OptionsScreenTest, ThePauseScreensButtonOpensTheOptionsAndAnyOtherClickResumes) {
    int resumes = 0;
    int opens = 0;
    engine::Ref<hanatama::PauseScreen> pause =
        hanatama::PauseScreen::create([&] { ++resumes; }, [&] { ++opens; });
    scene->addChild(pause, 1000);
    step();
    const float middle = pause->getContentSize().height / 2;
    // The button lies 130 below the middle; a click on it must not also count as the click that
    // resumes.
    tap({320, middle - 130});
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(resumes, 0);
    tap({320, middle + 300});
    EXPECT_EQ(resumes, 1);
}

} // namespace
