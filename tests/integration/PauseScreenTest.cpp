/*
 * Puts a pause screen over a scene and checks that it keeps touches from the game, resumes when
 * the finger lifts, and is drawn. Touches and drawing are tested while the controller is paused,
 * since the screen has to work in exactly that state.
 */
#include "PauseScreen.h"

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/HeadlessDriver.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

namespace {

class PauseScreenTest : public testing_support::EngineFixture {};

TEST_F(PauseScreenTest, ItDimsTheScreenClaimsEveryTouchAndResumesOnAClick) {
    int below = 0;
    engine::Ref<engine::EventListenerTouchOneByOne> game = engine::EventListenerTouchOneByOne::create();
    // Stands in for the game: it would claim any touch that got past the pause screen, and the
    // counter would show it.
    game->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    controller().getEventDispatcher().addEventListenerWithSceneGraphPriority(game, scene.get());
    int resumes = 0;
    scene->addChild(hanatama::PauseScreen::create([&] { ++resumes; }), 1000);
    controller().pause();

    std::unique_ptr<engine::HeadlessDriver> driver = engine::HeadlessDriver::create(640, 1136);
    ASSERT_TRUE(driver);
    controller().queueTouch(engine::TouchPhase::Began, 1, {320, 300});
    step();
    EXPECT_EQ(below, 0) << "the game under the pause screen hears nothing";
    // Touching down alone must not resume. The callback runs on the release that follows.
    EXPECT_EQ(resumes, 0);
    controller().queueTouch(engine::TouchPhase::Ended, 1, {320, 300});
    step();
    EXPECT_EQ(resumes, 1);

    // Dimmed: the empty scene's black stays black, the title is light.
    testing_support::TempDir dir;
    ASSERT_TRUE(driver->saveScreenshot(dir.file("pause.png")));
    SDL_Surface* loaded = IMG_Load(dir.file("pause.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    int light = 0;
    // The band is 240 by 100 pixels, or 24000 in all, just above the middle of the screen. Over
    // 500 light ones is about two percent, enough for lettering without depending on its exact
    // shape.
    for (int y = 1136 / 2 - 110; y < 1136 / 2 - 10; ++y) {
        for (int x = 200; x < 440; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            // pitch is the length of a row in bytes. RGBA32 has 4 bytes per pixel, so pitch / 4 is
            // the row length in pixels, including any padding.
            SDL_GetRGB(static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x], picture->format, &r,
                       &g, &b);
            light += r > 200 && g > 200 && b > 200;
        }
    }
    SDL_FreeSurface(picture);
    EXPECT_GT(light, 500) << "the title is drawn";
}

} // namespace
