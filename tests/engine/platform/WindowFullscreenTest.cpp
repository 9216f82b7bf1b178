#include "engine/platform/Window.h"
#include "engine/scene/SceneController.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// After the test framework: X11 defines None and Bool as macros.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

/// A real window on a virtual display of its own with no window manager, where nothing carries out
/// SDL's fullscreen request and SDL reports the display's size all the same.
class WindowWithoutWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kXvfb, X_OK) != 0) {
            GTEST_SKIP() << kXvfb << " is not installed";
        }
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // Xvfb writes its display number to the pipe once it takes clients: no waiting on a clock.
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, ready[1], 3);
        std::string xvfb = kXvfb;
        std::string screen = "-screen", geometry = "0", size = "720x1280x24", displayFd = "-displayfd",
                    fd = "3", noListen = "-nolisten", tcp = "tcp";
        char* argv[] = {xvfb.data(), screen.data(),   geometry.data(), size.data(), displayFd.data(),
                        fd.data(),   noListen.data(), tcp.data(),      nullptr};
        const int spawned = posix_spawn(&server_, kXvfb, &files, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&files);
        close(ready[1]);
        ASSERT_EQ(spawned, 0);
        char number[16] = {};
        const ssize_t got = read(ready[0], number, sizeof number - 1);
        close(ready[0]);
        ASSERT_GT(got, 0) << "Xvfb did not start";
        const std::string display = ":" + std::to_string(std::atoi(number));
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        engine::WindowOptions options;
        options.width = 360;
        options.height = 640;
        options.vsync = false;
        std::string error;
        window_ = engine::Window::open(options, &error);
        ASSERT_NE(window_, nullptr) << error;
    }
    void TearDown() override {
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    /// The window's size as the X server has it, not as SDL believes it.
    SDL_Point realSize() const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        XWindowAttributes attributes{};
        if (!SDL_GetWindowWMInfo(window_->getSdlWindow(), &info) ||
            !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
            return {-1, -1};
        }
        return {attributes.width, attributes.height};
    }
    void settle() {
        for (int i = 0; i < 10; ++i) {
            window_->pollEvents(nullptr);
        }
    }

    static constexpr const char* kXvfb = "/usr/bin/Xvfb";
    pid_t server_ = 0;
    std::unique_ptr<engine::Window> window_;
};

TEST_F(WindowWithoutWindowManager, EachFullscreenSwitchFitsThePictureToTheWindowsRealSize) {
    struct Case {
        bool fullscreen;
        int width, height;
    };
    for (const Case& c : {Case{true, 720, 1280}, Case{false, 360, 640}, Case{true, 720, 1280}}) {
        SCOPED_TRACE(c.fullscreen);
        window_->setFullscreen(c.fullscreen);
        settle();
        const SDL_Point real = realSize();
        EXPECT_EQ(real.x, c.width);
        EXPECT_EQ(real.y, c.height);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(window_->getSdlWindow()), &w, &h);
        EXPECT_EQ(w, c.width) << "the renderer draws for the window there is";
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(engine::SceneController::shared().getFrameSize().width, c.width);
    }
}

} // namespace
