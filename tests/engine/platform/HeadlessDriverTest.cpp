/*
 * Runs a small game without a window and checks the picture it writes on either side of a known
 * change. The game counts its own frames in a scheduled callback and shows a white layer from the
 * 30th, so captures at 29 and 30 catch a driver that is one frame off.
 */
#include "engine/platform/HeadlessDriver.h"

#include "engine/scene/Application.h"
#include "engine/scene/LayerColor.h"
#include "support/EngineFixture.h"

#include <SDL2/SDL_image.h>
#include <filesystem>

using namespace engine;

namespace {

/// A game whose screen turns from black to white on frame 30.
struct FlashApp : Application {
    bool launched = false;
    int frames = 0;
    bool onLaunched() override {
        launched = true;
        Ref<Scene> s = Scene::create();
        Ref<LayerColor> white = LayerColor::create({255, 255, 255, 255});
        white->setVisible(false);
        s->addChild(white);
        // The callback has to run while the layer is hidden, since it is what shows it. It uses
        // this and a raw pointer, so the app must outlive the frames that are run.
        white->schedule([this, w = white.get()](float) { w->setVisible(++frames >= 30); }, "flash");
        SceneController::shared().runWithScene(s);
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};

class Headless : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        controller().reset();
    }
    void TearDown() override {
        // Removing a file that does not exist is no error, so a test that stopped before its
        // capture still cleans up.
        std::filesystem::remove(png);
        EngineFixture::TearDown();
    }
    // The process id keeps test programs running side by side from overwriting each other's
    // picture.
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("headless-" + std::to_string(::getpid()) + ".png");
};

TEST_F(Headless, RunsFixedFramesAndWritesTheFrameAskedFor) {
    auto driver = HeadlessDriver::create(320, 568);
    ASSERT_TRUE(driver);
    FlashApp app;
    ASSERT_TRUE(driver->launch(app));
    // The design size is twice the output of 320 x 568, while the captured picture keeps the
    // output size.
    EXPECT_EQ(controller().getVisibleSize(), Size(640, 1136));
    for (auto [frame, expectWhite] : {std::pair{29, false}, std::pair{30, true}}) {
        ASSERT_TRUE(driver->runToFrameAndCapture(static_cast<std::uint64_t>(frame), png.string()));
        SurfacePtr shot(IMG_Load(png.c_str()));
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->w, 320);
        EXPECT_EQ(shot->h, 568);
        // (160, 284) is the centre of the picture; red alone tells black from white.
        SDL_Color c = readPixel(convertToRgba(shot.get()).get(), 160, 284);
        EXPECT_EQ(c.r, expectWhite ? 255 : 0) << "frame " << frame;
    }
    driver->end();
    EXPECT_TRUE(controller().hasEnded());
}

} // namespace
