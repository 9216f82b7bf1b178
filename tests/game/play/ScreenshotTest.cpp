/*
 * Plays through a game while drawing only chosen frames, saves those as pictures and checks their
 * pixels. The renderer is attached for a single step in shot() and detached again, so the many
 * frames in between cost no drawing. Most checks ask for a minimum number of colours; the fade
 * test instead wants the field to have gone dark.
 */
#include "PlaySceneFixture.h"
#include "engine/platform/HeadlessDriver.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

/// Draws the field headless at the moments a player sees most and writes each to a PNG (in
/// $PLAY_SHOTS_DIR, else the test's temporary folder) for review. Each shot must show a picture, not a
/// blank or single-coloured screen.
class Screenshots : public play_testing::PlaySceneFixture {
protected:
    void SetUp() override {
        // The driver is created before the base fixture starts and released after it has been torn
        // down, so its renderer outlives the scenes that draw with it.
        driver = engine::HeadlessDriver::create(640, 1136);
        ASSERT_TRUE(driver);
        PlaySceneFixture::SetUp();
        controller().setRenderer(nullptr); // drawn only for the shots
        const char* wanted = std::getenv("PLAY_SHOTS_DIR");
        shotsDir = wanted ? std::filesystem::path(wanted) : dir;
        std::filesystem::create_directories(shotsDir);
    }
    void TearDown() override {
        PlaySceneFixture::TearDown();
        driver.reset();
    }

    /// Draws the next frame and saves it; the number of distinct colours on a coarse grid.
    int shot(const std::string& name) {
        controller().setRenderer(&driver->getRenderer());
        step();
        controller().setRenderer(nullptr);
        EXPECT_TRUE(driver->saveScreenshot((shotsDir / (name + ".png")).string())) << name;
        std::set<std::uint32_t> colours;
        // One pixel in 8 is read each way, 80 by 142 or 11,360 samples, which is enough to tell a
        // picture from a plain screen. Red, green and blue are packed into one number, and alpha
        // is left out.
        for (int y = 0; y < 1136; y += 8) {
            for (int x = 0; x < 640; x += 8) {
                const SDL_Color c = driver->getRenderer().getPixel(x, y);
                colours.insert((c.r << 16) | (c.g << 8) | c.b);
            }
        }
        return static_cast<int>(colours.size());
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    std::filesystem::path shotsDir;
};

TEST_F(Screenshots, TheFieldFromTheIntroToTimeUp) {
    UDManager::setDataInt(UDManager::SpecialAttackLevelKey, 80);
    enter();
    step(120);
    EXPECT_GT(shot("01-intro"), 20);
    ASSERT_TRUE(waitForIntro());
    step(40);
    EXPECT_GT(shot("02-waiting"), 20);

    // The finger stays down, and the moves below reuse touchId, so they continue the same drag
    // with a new heading.
    drag({320, 300}, {420, 360}, 10, true);
    step(240);
    touch(engine::TouchPhase::Moved, {220, 260}, touchId);
    step(240);
    touch(engine::TouchPhase::Moved, {300, 500}, touchId);
    step(120);
    EXPECT_GT(shot("03-mid-game"), 20);
    touch(engine::TouchPhase::Ended, {300, 500}, touchId);

    gm().advanceNextStage();
    // 12 frames are the 0.2 s before the stage change, 48 the zoom, and 5 a margin so that the
    // shot comes after it.
    step(12 + 48 + 5);
    EXPECT_GT(shot("04-after-stage-clear"), 20);

    tap({160, 70});
    step(30);
    EXPECT_GT(shot("05-stop-time"), 20);
    // Together with the 30 frames before the shot this exceeds the 180 an attack lasts, so the
    // next one is shown alone.
    step(200);
    tap({320, 70});
    step(30);
    EXPECT_GT(shot("06-small-light"), 20);
    step(200);
    tap({480, 70});
    step(20);
    EXPECT_GT(shot("07-nose"), 20);

    gm().remainingTime = 8.5f;
    // 80 frames take about 1.3 s off, leaving about 7.2 s, when the big seconds label is on
    // screen.
    step(80);
    EXPECT_GT(shot("08-last-seconds"), 20);

    ASSERT_GE(stepUntil([&] { return gameOvers == 1; }, 900), 0);
    step(60);
    // The limit is lower here because the field is fading and shows fewer colours.
    EXPECT_GT(shot("09-time-up"), 5);
}

} // namespace

namespace {

TEST_F(Screenshots, TimeUpOpensTheResultOverTheField) {
    // Without a callback the scene opens its own result layer, which the fixture's counting
    // callback would keep from happening.
    enter([](MainGameScene& s) { s.gameOverLayerCallback = nullptr; });
    ASSERT_TRUE(waitForIntro());
    tap({320, 300});
    gm().remainingTime = 0.5f;
    ASSERT_GE(stepUntil([&] { return gameScene->getGameOverLayer() != nullptr; }, 120), 0);
    step(50);
    EXPECT_GT(shot("10-result-over-the-field"), 20);
}

} // namespace

namespace {

TEST_F(Screenshots, TheWholeFieldFadesOutAfterTimeUpPicturesIncluded) {
    struct Case {
        const char* name;
        int stagesCleared;
    };
    for (const Case& c : {Case{"first stage", 0}, Case{"second stage", 1}}) {
        SCOPED_TRACE(c.name);
        enter();
        ASSERT_TRUE(waitForIntro());
        tap({320, 300});
        for (int i = 0; i < c.stagesCleared; ++i) {
            gm().advanceNextStage();
            // 70 frames cover the whole stage change, about 60 frames, before the next request or
            // the end of the game.
            step(70);
        }
        gm().remainingTime = 0.2f;
        ASSERT_GE(stepUntil([&] { return gameOvers == 1; }, 120), 0);
        step(3 * 60 + 10);
        // The colour count is ignored on purpose, since a nearly black picture is the wanted
        // result. The call is still needed to draw the frame whose pixels are read below.
        shot(std::string("11-faded-") + c.name);
        // Left of the player, where only the background pictures were drawn.
        for (engine::Vec2 at : {engine::Vec2(60, 500), engine::Vec2(580, 900)}) {
            const SDL_Color px =
                driver->getRenderer().getPixel(static_cast<int>(at.x), static_cast<int>(at.y));
            // The three channels can add up to 765, so a sum below 30 is almost black.
            EXPECT_LT(px.r + px.g + px.b, 30) << at.x << "," << at.y << " still shows the field";
        }
        for (const engine::Ref<engine::Node>& child : layer()->getObjectLayer()->getChildren()) {
            if (child->isVisible()) {
                EXPECT_EQ(child->getDisplayedOpacity(), 0) << child->getName();
            }
        }
        running = nullptr;
        // The wait above looks for exactly 1, so a count left over from this pass would spoil the
        // next one.
        gameOvers = 0;
    }
}

} // namespace
