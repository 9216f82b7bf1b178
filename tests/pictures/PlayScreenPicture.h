#pragma once

#include "engine/platform/HeadlessDriver.h"
#include "game/play/PlaySceneFixture.h"

#include <memory>
#include <string>

namespace picture_testing {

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

    /// The game entered and played for four seconds, the ball steered up and to the left.
    void playToMidGame() {
        enter();
        ASSERT_TRUE(waitForIntro());
        drag({320, 300}, {420, 360}, 10, true);
        step(120);
        touch(engine::TouchPhase::Moved, {220, 260}, touchId);
        step(60);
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

} // namespace picture_testing
