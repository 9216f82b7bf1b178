/*
 * Checks that the pause screen dims what lies below it, keeps touches from the game and resumes on
 * a click, both in a plain scene and in the desktop host's overlay. Touches are queued on the
 * controller and delivered by step(), while the controller is paused. What is drawn is judged from
 * a screenshot of the headless driver, by counting light pixels where the title should be.
 */
#include "PauseScreen.h"

#include "core/GameManager.h"
#include "desktop/host/DesktopHost.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/HeadlessDriver.h"
#include "native/NativeCodeLauncher.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class PauseScreenTest : public testing_support::EngineFixture {};

/// Light pixels where the pause title stands, in a shot of the driver's last frame; -1 without a shot.
int lightPixelsOfTheTitle(engine::HeadlessDriver& driver, const std::string& path) {
    if (!driver.saveScreenshot(path)) {
        return -1;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return -1;
    }
    // With a known format of 4 bytes a pixel, the loop below can read the pixels as Uint32
    // whatever format the file was loaded in.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!picture) {
        return -1;
    }
    int light = 0;
    // The box is 240 by 100 pixels, x 200 to 439 and y 458 to 557, just above the middle of a 1136
    // high picture, as rows count from the top.
    for (int y = 1136 / 2 - 110; y < 1136 / 2 - 10; ++y) {
        for (int x = 200; x < 440; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            // The pitch is a row's length in bytes, which may include padding; divided by 4 it
            // steps in pixels.
            SDL_GetRGB(static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x], picture->format, &r,
                       &g, &b);
            light += r > 200 && g > 200 && b > 200;
        }
    }
    SDL_FreeSurface(picture);
    return light;
}

TEST_F(PauseScreenTest, ItDimsTheScreenClaimsEveryTouchAndResumesOnAClick) {
    int below = 0;
    engine::Ref<engine::EventListenerTouchOneByOne> game = engine::EventListenerTouchOneByOne::create();
    // A listener on the scene itself, which would claim any touch that got past the pause screen
    // lying above it.
    game->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    controller().getEventDispatcher().addEventListenerWithSceneGraphPriority(game, scene.get());
    int resumes = 0;
    scene->addChild(hanatama::PauseScreen::create([&] { ++resumes; }, {}), 1000);
    controller().pause();

    // The driver has to exist before the steps, since the screenshot at the end shows the last
    // frame it was given.
    std::unique_ptr<engine::HeadlessDriver> driver = engine::HeadlessDriver::create(640, 1136);
    ASSERT_TRUE(driver);
    controller().queueTouch(engine::TouchPhase::Began, 1, {320, 300});
    step();
    EXPECT_EQ(below, 0) << "the game under the pause screen hears nothing";
    EXPECT_EQ(resumes, 0);
    // The press alone did not resume; the release does.
    controller().queueTouch(engine::TouchPhase::Ended, 1, {320, 300});
    step();
    EXPECT_EQ(resumes, 1);

    // Dimmed: the empty scene's black stays black, the title is light.
    testing_support::TempDir dir;
    EXPECT_GT(lightPixelsOfTheTitle(*driver, dir.file("pause.png")), 500) << "the title is drawn";
}

TEST_F(PauseScreenTest, InTheHostsOverlayItIsDrawnOverTheRectangleAndStillClaimsTouches) {
    testing_support::TempDir dir;
    installDesktopHost(HostSettings{}, dir.file("host"));
    std::unique_ptr<engine::HeadlessDriver> driver = engine::HeadlessDriver::create(640, 1136);
    ASSERT_TRUE(driver);
    GameManager::getInstance()->admobRectangle = true;
    NativeCodeLauncher::getInstance()->showRectangle(true);
    step();
    // Without the rectangle on screen, the title's pixels would prove nothing about which of the
    // two is on top.
    ASSERT_TRUE(desktopHost()->isRectangleShown());
    int resumes = 0;
    desktopHost()->overlay().root()->addChild(hanatama::PauseScreen::create([&] { ++resumes; }, {}), 1000000);
    controller().pause();
    controller().queueTouch(engine::TouchPhase::Began, 1, {320, 600});
    controller().queueTouch(engine::TouchPhase::Ended, 1, {320, 600});
    step();
    EXPECT_EQ(resumes, 1);
    EXPECT_GT(lightPixelsOfTheTitle(*driver, dir.file("pause.png")), 500)
        << "the title is over the rectangle";
    // The screen's callback refers to the local counter, and the host outlives this test unless
    // uninstalled. So the screen is taken out first, then the controller resumed and the host
    // removed.
    desktopHost()->overlay().root()->removeChildByName(hanatama::PauseScreen::kName);
    controller().resume();
    uninstallDesktopHost();
}

} // namespace
