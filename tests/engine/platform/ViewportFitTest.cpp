/*
 * Checks the two sums behind the letterbox: placing a picture of a given height-to-width ratio in
 * an output, and choosing that ratio for a window.
 */
#include "engine/platform/ViewportFit.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ViewportFit, ThePictureKeepsItsShapeAndSitsCentredBetweenBars) {
    struct Case {
        const char* what;
        int w, h;
        float aspect;
        SDL_Rect expected;
    };
    const float phone = 1136.0f / 640.0f;
    for (const Case& c : {
             // The ratio is 1.775. A height of 852 allows a width of 480, leaving (1000 - 480) / 2
             // = 260 at each side; a width of 480 in a height of 1000 leaves 74 above and below.
             Case{"exact fit", 480, 852, phone, {0, 0, 480, 852}},
             Case{"too wide: bars left and right", 1000, 852, phone, {260, 0, 480, 852}},
             Case{"too tall: bars above and below", 480, 1000, phone, {0, 74, 480, 852}},
             Case{"HiDPI doubles everything", 960, 1704, phone, {0, 0, 960, 1704}},
             Case{"empty output", 0, 0, phone, {0, 0, 0, 0}},
         }) {
        SDL_Rect r = fitViewport(c.w, c.h, c.aspect);
        EXPECT_EQ(r.x, c.expected.x) << c.what;
        EXPECT_EQ(r.y, c.expected.y) << c.what;
        EXPECT_EQ(r.w, c.expected.w) << c.what;
        EXPECT_EQ(r.h, c.expected.h) << c.what;
    }
}

TEST(ViewportFit, AWindowPlaysAtThePhoneShapeNearestToIts) {
    EXPECT_FLOAT_EQ(portraitAspectFor(640, 1136), 1136.0f / 640.0f);
    EXPECT_FLOAT_EQ(portraitAspectFor(1000, 500), kMinPortraitAspect); // landscape: the squattest phone
    // 1000 / 100 is a ratio of 10, which is held to the upper limit.
    EXPECT_FLOAT_EQ(portraitAspectFor(100, 1000), kMaxPortraitAspect);
}

} // namespace
