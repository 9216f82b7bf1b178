/*
 * Checks a per-row bit mask of covered columns: what is covered reads as covered to the exact
 * column, neighbouring rows stay untouched, separate runs add up, and a reset empties it.
 */
#include "engine/render/CoverageMask.h"

#include <gtest/gtest.h>

using engine::CoverageMask;

namespace {

TEST(CoverageMask, CoversExactlyTheColumnsGivenAcrossWordEdges) {
    struct Case {
        int x0, x1;
    };
    // Within a word, ending on a word's edge, spanning one and several words, the last partial word.
    const Case cases[] = {{3, 9}, {60, 64}, {63, 65}, {0, 64}, {10, 140}, {128, 200}, {199, 200}};
    for (const Case& c : cases) {
        CoverageMask mask;
        mask.reset(200, 3);
        mask.cover(1, c.x0, c.x1);
        EXPECT_FALSE(mask.isEmpty());
        EXPECT_TRUE(mask.isCovered(1, c.x0, c.x1)) << c.x0 << "-" << c.x1;
        // For the case starting at column 0 this asks from column -1, so a range reaching left of
        // the mask must count as uncovered.
        EXPECT_FALSE(mask.isCovered(1, c.x0 - 1, c.x1)) << c.x0 << "-" << c.x1;
        if (c.x1 < 200) {
            EXPECT_FALSE(mask.isCovered(1, c.x0, c.x1 + 1)) << c.x0 << "-" << c.x1;
        }
        EXPECT_FALSE(mask.isCovered(0, c.x0, c.x1)) << "the row above";
        EXPECT_FALSE(mask.isCovered(2, c.x0, c.x1)) << "the row below";
    }
}

TEST(CoverageMask, RunsTogetherCoverWhatNeitherDoesAloneAndAResetUncoversAll) {
    CoverageMask mask;
    mask.reset(130, 1);
    EXPECT_TRUE(mask.isEmpty());
    mask.cover(0, 0, 70);
    EXPECT_FALSE(mask.isCovered(0, 50, 100));
    mask.cover(0, 70, 130);
    EXPECT_TRUE(mask.isCovered(0, 0, 130));
    // An empty range is covered whatever the mask holds.
    EXPECT_TRUE(mask.isCovered(0, 5, 5)) << "nothing to cover";
    mask.reset(130, 1);
    EXPECT_TRUE(mask.isEmpty());
    // Columns 64 to 65 sit past the first 64 columns, so the reset must clear more than those.
    EXPECT_FALSE(mask.isCovered(0, 64, 65));
}

} // namespace
