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
#include <vector>

// After the test framework: X11 defines None and Bool as macros.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

/// A real window on a virtual display of its own with no window manager, where nothing carries out
/// SDL's fullscreen request and SDL reports the display's size all the same. The window lives in a
/// child process, which hands back what it measured: SDL's X11 and D-Bus libraries keep allocations
/// past their shutdown, which the leak checker would hold against the test.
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
        // The whole line: Xvfb ends when it cannot write the rest of it.
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
    }
    void TearDown() override {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    /// What the child saw after one switch: the window's size as the X server has it (not as SDL
    /// believes it), the renderer's output size and the frame width the picture was fitted to.
    struct Seen {
        int realWidth = -1, realHeight = -1, outputWidth = -1, outputHeight = -1, frameWidth = -1;
    };

    /// Opens a 360 x 640 window on the display and makes the switches, in a child process.
    std::vector<Seen> switchInAChild(const std::vector<bool>& switches) const {
        int results[2];
        if (pipe(results) != 0) {
            return {};
        }
        const pid_t child = fork();
        if (child == 0) {
            close(results[0]);
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            engine::WindowOptions options;
            options.width = 360;
            options.height = 640;
            options.vsync = false;
            std::unique_ptr<engine::Window> window = engine::Window::open(options);
            for (bool on : switches) {
                Seen seen;
                if (window) {
                    window->setFullscreen(on);
                    for (int i = 0; i < 10; ++i) {
                        window->pollEvents(nullptr);
                    }
                    measure(*window, seen);
                }
                if (write(results[1], &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen)) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        close(results[1]);
        std::vector<Seen> seen;
        Seen one;
        while (read(results[0], &one, sizeof one) == static_cast<ssize_t>(sizeof one)) {
            seen.push_back(one);
        }
        close(results[0]);
        waitpid(child, nullptr, 0);
        return seen;
    }

    static void measure(engine::Window& window, Seen& seen) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        XWindowAttributes attributes{};
        if (SDL_GetWindowWMInfo(window.getSdlWindow(), &info) &&
            XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
            seen.realWidth = attributes.width;
            seen.realHeight = attributes.height;
        }
        SDL_GetRendererOutputSize(SDL_GetRenderer(window.getSdlWindow()), &seen.outputWidth,
                                  &seen.outputHeight);
        seen.frameWidth = static_cast<int>(engine::SceneController::shared().getFrameSize().width);
    }

    static constexpr const char* kXvfb = "/usr/bin/Xvfb";
    pid_t server_ = 0;
    std::string display_;
};

TEST_F(WindowWithoutWindowManager, EachFullscreenSwitchFitsThePictureToTheWindowsRealSize) {
    struct Case {
        bool fullscreen;
        int width, height;
    };
    const std::vector<Case> cases = {{true, 720, 1280}, {false, 360, 640}, {true, 720, 1280}};
    std::vector<bool> switches;
    for (const Case& c : cases) {
        switches.push_back(c.fullscreen);
    }
    const std::vector<Seen> seen = switchInAChild(switches);
    ASSERT_EQ(seen.size(), cases.size()) << "the window did not open";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].realWidth, cases[i].width);
        EXPECT_EQ(seen[i].realHeight, cases[i].height);
        EXPECT_EQ(seen[i].outputWidth, cases[i].width) << "the renderer draws for the window there is";
        EXPECT_EQ(seen[i].outputHeight, cases[i].height);
        EXPECT_EQ(seen[i].frameWidth, cases[i].width);
    }
}

} // namespace
