/*
 * Loads the tables a second time, after the fixture's own load, and expects silence on stderr and
 * one detail row per enemy.
 */
#include "PlayFixture.h"

namespace {

using ShippedTables = play_testing::PlayFixture;

TEST_F(ShippedTables, LoadWholeAndSilentlyAgainstTheShippedSheets) {
    testing::internal::CaptureStderr();
    gm().loadGameData();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(gm().enemyDetails.size(), static_cast<std::size_t>(Common::enemyAllCount));
    EXPECT_FALSE(gm().enemyPackages.empty());
}

} // namespace
