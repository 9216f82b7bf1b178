#include "PictureMatch.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

/// The exit status of the program run with the arguments, or -1 when it could not run or was killed.
int run(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The demo headless at one pixel per point: sheet sprites (trimmed, stored turned, mirrored, faded,
// spinning, scaled), the animation player, wrapped Japanese text, a character-map counter after one tap
// and a button.
TEST(MediaDemoPicture, MatchesTheReference) {
    testing_support::TempDir dir;
    const std::string shot = dir.file("media-demo.png");
    ASSERT_EQ(run({MEDIA_DEMO_PROGRAM, "--headless", "--frame", "90", "--screenshot", shot}), 0);
    EXPECT_TRUE(picture_testing::matchesReference(shot, "media-demo"));
}

} // namespace
