/*
 * Checks that a random source restored from a seed and a draw count goes on with the same integers
 * and reals as the source those were read from.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> nextValues(engine::Random& random) {
    std::vector<int> values;
    for (int i = 0; i < 20; ++i) {
        values.push_back(random.uniformInt(0, 1000));
        values.push_back(static_cast<int>(random.uniformReal(0, 1) * 1e6f));
    }
    return values;
}

TEST(Random, ASourceRestoredFromItsSeedAndDrawsGoesOnWithTheSameValues) {
    // Narrow and wide ranges take different numbers of raw values per draw.
    for (int drawn : {0, 1, 17, 1000}) {
        engine::Random original;
        original.seed(99);
        for (int i = 0; i < drawn; ++i) {
            // Alternates a range of two billion (even i) with one of two values (odd i), so a
            // count of calls alone would not do.
            original.uniformInt(0, i % 2 ? 1 : 2'000'000'000);
        }
        engine::Random copy;
        copy.restore(original.getSeed(), original.getDraws());
        EXPECT_EQ(copy.getDraws(), original.getDraws());
        EXPECT_EQ(nextValues(copy), nextValues(original)) << drawn;
    }
}

} // namespace
