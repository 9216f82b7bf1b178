/*
 * Checks the starting values of the ad and share record and that copying it is deep. The copy test
 * matters to code that keeps its own copy while the live record is replaced.
 */
#include "core/AdJson.h"

#include <gtest/gtest.h>

namespace {

TEST(AdJsonRecord, StartsEmptyWithEveryCountAtZero) {
    AdJson record;
    EXPECT_FALSE(record.dispHighScore);
    EXPECT_TRUE(record.interstitialRates.empty());
    EXPECT_TRUE(record.bannerRates.empty());
    EXPECT_TRUE(record.tutorialMessages.empty());
    EXPECT_EQ(record.interstitialDispCount, 0);
    EXPECT_EQ(record.interstitialCount, 0);
    EXPECT_EQ(record.movieBoostCount, 0);
    EXPECT_EQ(record.shareURL, "");
    EXPECT_EQ(record.shareWord, "");
}

TEST(AdJsonRecord, ACopyTakenByAReaderKeepsItsValuesWhenTheLiveRecordIsReplaced) {
    AdJson live;
    live.bannerRates = {70, 30};
    live.tutorialMessages = {{"page 1", "page 2"}};
    live.shareWord = "word";
    const AdJson copy = live;

    AdJson configured;
    configured.bannerRates = {10};
    configured.tutorialMessages = {{"other"}};
    configured.interstitialCount = 4;
    live = configured;
    // Changing a nested string after the assignment would show up in configured if the two records
    // shared their inner lists.
    live.tutorialMessages[0][0] = "changed";

    EXPECT_EQ(copy.bannerRates, (std::vector<float>{70, 30}));
    EXPECT_EQ(copy.tutorialMessages, (std::vector<std::vector<std::string>>{{"page 1", "page 2"}}));
    EXPECT_EQ(copy.shareWord, "word");
    // The copy was taken before the count of 4 was assigned, so it still holds the starting 0.
    EXPECT_EQ(copy.interstitialCount, 0);
    EXPECT_EQ(configured.tutorialMessages[0][0], "other");
}

} // namespace
