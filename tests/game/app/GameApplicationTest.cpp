/*
 * Launches the application object against the shared controller and checks what it sets up: view
 * size, frame rate, resource search paths and the splash scene as the running scene. It then sends
 * the application to the background and back, to see frames stop and resume. The controller, the
 * file utilities and the Common values are process-wide, so the fixture redirects the writable
 * path into the test's folder and puts the changed settings back afterwards.
 */
#include "app/GameApplication.h"

#include "config/SplashScene.h"
#include "core/Common.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

class GameApplicationTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The old path is remembered before it is replaced, since TearDown has to restore it for
        // the tests that follow.
        savedWritable_ = engine::FileUtils::shared().getWritablePath();
        engine::FileUtils::shared().setWritablePath(dir.string() + "/");
    }
    void TearDown() override {
        // The controller lets go of the launched scene first, while the writable path still points
        // at the test folder. Frame size and animation are then restored, so a test that ends in
        // the background does not leave later ones without frames.
        controller().reset();
        controller().setFrameSize({640, 1136});
        controller().startAnimation();
        engine::FileUtils::shared().setWritablePath(savedWritable_);
        GameFixture::TearDown();
    }
    /// The configuration is read from an empty folder: the splash waits for its alert.
    GameSettings settings() const {
        GameSettings s;
        // A file URL to a folder that does not exist makes the download fail without any network.
        s.configServerUrl = "file://" + dir.string() + "/no-server";
        return s;
    }
    std::string savedWritable_;
};

TEST_F(GameApplicationTest, LaunchFixesTheViewTheSearchPathsAndRunsTheSplashScene) {
    struct Case {
        engine::Size frame;
        float visibleHeight;
    };
    // The design width of 640 is kept and the visible height follows the frame's proportions: 1080
    // / 640 = 1.6875, and 1620 / 1.6875 = 960.
    for (const Case& c : {Case{{640, 1136}, 1136}, Case{{1080, 1620}, 960}, Case{{320, 568}, 1136}}) {
        SCOPED_TRACE(c.frame.height);
        // Without the reset, the second launch would meet the scene and settings left by the
        // first.
        controller().reset();
        Common::ActiveGamePlayCount = 4;
        controller().setFrameSize(c.frame);
        // A deliberately different interval, so that the later 1/60 can only come from the launch.
        controller().setAnimationInterval(0.5);
        GameApplication app(settings());
        EXPECT_TRUE(app.onLaunched());

        EXPECT_EQ(Common::ResolutionSize, c.frame);
        EXPECT_FLOAT_EQ(Common::visibleSize.width, 640);
        EXPECT_FLOAT_EQ(Common::visibleSize.height, c.visibleHeight);
        EXPECT_EQ(controller().getDesignResolutionSize(), (engine::Size{640, 1136}));
        EXPECT_DOUBLE_EQ(controller().getAnimationInterval(), 1.0 / 60.0);
        const std::vector<std::string> paths = {"audio",
                                                "csv",
                                                "fonts",
                                                "image/background",
                                                "image/game",
                                                "image/game/header_BG",
                                                "image/game/barrier",
                                                "image/game/other",
                                                "image/game/progress",
                                                "image/game/player",
                                                "image/game/deathblow",
                                                "image/splash",
                                                "res"};
        // The vectors are compared in order, and the order counts: with the same file name in two
        // folders, the earlier path wins.
        EXPECT_EQ(engine::FileUtils::shared().getSearchPaths(), paths);
        engine::Scene* running = controller().getRunningScene();
        ASSERT_NE(running, nullptr);
        // The scene must hold just the splash layer, which is then recognised by its dynamic type.
        ASSERT_EQ(running->getChildrenCount(), 1u);
        EXPECT_NE(dynamic_cast<SplashScene*>(running->getChildren().front().get()), nullptr);
        EXPECT_EQ(Common::ActiveGamePlayCount, 4) << "only coming back resets the count";
        EXPECT_FALSE(app.quitAtConfigurationAlert());
    }
}

TEST_F(GameApplicationTest, TheBackgroundStopsFramesAndTheForegroundStartsThemAndResetsTheGameCount) {
    GameApplication app(settings());
    ASSERT_TRUE(app.onLaunched());
    // Taken after the launch, so the checks compare differences and do not depend on frames that
    // ran earlier.
    const std::uint64_t before = controller().getFrameCount();
    app.onEnterBackground();
    // These steps are asked for while animation is stopped, so the frame count must not move; the
    // same three steps add exactly 3 after the return.
    step(3);
    EXPECT_FALSE(controller().isAnimating());
    EXPECT_EQ(controller().getFrameCount(), before);

    Common::ActiveGamePlayCount = 7;
    app.onEnterForeground();
    step(3);
    EXPECT_TRUE(controller().isAnimating());
    EXPECT_EQ(controller().getFrameCount(), before + 3);
    EXPECT_EQ(Common::ActiveGamePlayCount, 0);
}

} // namespace
