#pragma once

#include <string>
#include <vector>

/// The remotely configured advertisement weights, share texts, tutorial messages and display switches.
/// A plain value: readers take copies, the configuration replaces the live record whole.
struct AdJson {
    /// Show the high score instead of the leaderboard rank.
    bool dispHighScore = false;
    /// AdMob weight first, Ad Generation second; empty means 50 and 50.
    std::vector<float> interstitialRates;
    /// Same layout as interstitialRates, for banners and rectangles.
    std::vector<float> bannerRates;
    /// Message groups, each a list of page texts.
    std::vector<std::vector<std::string>> tutorialMessages;
    /// An interstitial on every n-th request.
    int interstitialDispCount = 0;
    /// Interstitial requests since the last interstitial shown; never configured.
    int interstitialCount = 0;
    /// Result screens between two movie offers.
    int movieBoostCount = 0;
    std::string shareURL;
    std::string shareWord;
};
