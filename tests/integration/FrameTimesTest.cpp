/*
 * Checks the statistics kept over frame times: samples go in one by one with a flag for stage
 * changes, and come out as median, 99th percentile, worst and a count over the 60 fps budget. The
 * expected values are exact, so a different rank rule or an off-by-one in the rank fails here.
 */
#include "FrameTimes.h"

#include <gtest/gtest.h>
#include <vector>

using hanatama::FrameTimes;

namespace {

TEST(FrameTimes, DistributionsByNearestRank) {
    struct Case {
        const char* what;
        std::vector<double> milliseconds;
        double median, p99, worst;
        std::size_t overBudget;
    };
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) {
        hundred.push_back(i * 0.5); // 0.5 … 50 ms
    }
    // Nearest rank takes the sorted sample at ceil(p × n) and never averages: of the hundred, p99
    // is sample 99, 49.5 ms. The first sample over 16.67 ms is number 34, 17 ms, which leaves 67
    // over budget.
    const Case cases[] = {
        {"one frame", {3}, 3, 3, 3, 0},
        {"two frames: the lower is the median", {2, 4}, 2, 4, 4, 0},
        {"unsorted, one just at the budget and one over", {20, 1, 1000.0 / 60, 5, 2}, 5, 20, 20, 1},
        {"a hundred: p99 is the second worst", hundred, 25, 49.5, 50, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTimes times;
        for (double ms : c.milliseconds) {
            times.add(ms, false);
        }
        const FrameTimes::Distribution d = times.distribution();
        EXPECT_EQ(d.frames, c.milliseconds.size());
        EXPECT_DOUBLE_EQ(d.median, c.median);
        EXPECT_DOUBLE_EQ(d.p99, c.p99);
        EXPECT_DOUBLE_EQ(d.worst, c.worst);
        EXPECT_EQ(d.overBudget, c.overBudget);
    }
}

TEST(FrameTimes, StageChangeFramesAreKeptApartAndAGameStartsAfresh) {
    FrameTimes times;
    times.add(2, false);
    times.add(9, true);
    times.add(3, false);
    times.add(4, true);
    // A stage-change frame counts in both sets, so the 9 ms one is the worst of each.
    EXPECT_EQ(times.distribution().frames, 4u);
    EXPECT_EQ(times.stageChanges().frames, 2u);
    EXPECT_DOUBLE_EQ(times.stageChanges().worst, 9);
    EXPECT_EQ(times.describe(), "4 frames, median 3.0 ms, p99 9.0 ms, worst 9.0 ms, 0 over 16.7 ms; 2 stage "
                                "changes, worst 9.0 ms");
    times.clear();
    EXPECT_TRUE(times.empty());
    EXPECT_EQ(times.stageChanges().frames, 0u);
}

} // namespace
