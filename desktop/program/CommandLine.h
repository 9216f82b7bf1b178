#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hanatama {

/// Frames a headless run without the autopilot and without limits shows: 5 seconds.
inline constexpr std::uint64_t kDefaultHeadlessFrames = 300;

/// What the command line asks for. Defaults are those of a player starting the game in a window.
struct ProgramOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autopilot = false;
    /// Stop after this many finished games; 0 plays on.
    int games = 0;
    /// The calendar moves on one day after every this many finished games, from a fixed first day,
    /// so the login bonus comes as to a player who plays that many a day; 0 keeps the real clock.
    int gamesADay = 0;
    /// Stop after this many frames; 0 runs until the games or the program end.
    std::uint64_t frames = 0;
    std::optional<std::uint64_t> seed;
    /// "-" for standard output; empty writes no summaries.
    std::string summaryPath;
    std::string shotsDir;
    std::string screenshotPath;
    /// Empty: $XDG_DATA_HOME/hanatama.
    std::string dataDir;
    /// Empty: the bundled server tree through file://.
    std::string configServer;
    bool fullscreen = false;
    int width = 0;
    int height = 0;
    std::string renderDriver;
    bool noAds = false;
    /// Milestones on stderr: the first frame, the first frame of the main scene, each game's length.
    bool timing = false;
    /// "first" or "second"; empty keeps the host's default.
    std::string alertAnswer;
    /// "ok", "none", "fail" or "close".
    std::string video = "ok";
    /// A replay to play back (--replay), or to verify headless (--verify); empty for a game.
    std::string replayPath;
    bool verify = false;
    /// Headless runs record their games too (a window always does).
    bool recordReplays = false;
    /// Write the save to this file, or replace it with this file, and exit; empty for a game.
    std::string exportSavePath;
    std::string importSavePath;

    bool operator==(const ProgramOptions&) const = default;
};

struct ParsedCommandLine {
    ProgramOptions options;
    /// Names the argument and the reason; empty when the line was understood.
    std::string error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// Every option with its meaning and default, then the keys.
std::string helpText();

/// A file://, http:// or https:// address with something after the scheme.
bool isServerUrl(const std::string& url);

} // namespace hanatama
