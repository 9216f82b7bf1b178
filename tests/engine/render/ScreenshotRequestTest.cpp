#include "RenderFixture.h"
#include "support/TempDir.h"

#include <filesystem>

using namespace engine;
using namespace render_test;

namespace {

class ScreenshotRequest : public RenderFixture {};

// A window's program learns from this whether the picture it asked for at exit exists.
TEST_F(ScreenshotRequest, OnlyARequestThatWasWrittenCountsAsSaved) {
    testing_support::TempDir dir;
    const std::string written = dir.file("frame.png");
    renderer->requestScreenshot(written);
    step();
    EXPECT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(renderer->getLastSavedScreenshot(), written);

    renderer->requestScreenshot(dir.file("no-such-folder/frame.png"));
    step();
    EXPECT_EQ(renderer->getLastSavedScreenshot(), written);
}

} // namespace
