#pragma once

#include "engine/io/Downloader.h"

#include <string>

/// What the program that hosts the game decides: where the configuration and the self-advertisement
/// page come from, and the outside SDKs' ids. None of them is a constant of the game.
struct GameSettings {
    /// http, https or file address of the configuration server, without a trailing slash.
    std::string configServerUrl;
    engine::DownloadLimits downloadLimits;
    /// The maker's web server that holds the self-advertisement page (scheme and host).
    std::string selfAdServer = "https://example.com";
    /// The analytics SDK's application number (two digits) and key (32 hexadecimal digits).
    std::string analyticsAppNumber = "27";
    std::string analyticsAppKey = "5f3c0e9a1b7d4c2e8a6f0b3d9e1c7a54";
    /// The movie-reward SDK's application id (24 hexadecimal digits).
    std::string movieRewardAppId = "58b4e1c2a9d07f3e6c5b2a1d";
};
