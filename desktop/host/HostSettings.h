#pragma once

#include <optional>
#include <string_view>

/// How scripted dialogs are answered when nobody clicks (headless runs).
enum class AlertAnswer {
    /// The first button up to three times in a row, then the second, so a dead server cannot keep a
    /// headless run retrying for ever.
    Automatic,
    First,
    Second,
};

/// How the simulated rewarded video ends.
enum class VideoOutcome {
    /// Prepared, plays to the end, then its screen is closed.
    Ok,
    /// No video is prepared.
    None,
    /// Prepared, but playing fails at once.
    Fail,
    /// Prepared, closed before it finishes.
    Close,
};

/// The desktop host's options (the program's --no-ads, --alert-answer, --video, and whether a window
/// is open).
struct HostSettings {
    /// False hides the advertisement placeholders; the calls are still logged.
    bool showAds = true;
    AlertAnswer alertAnswer = AlertAnswer::Automatic;
    VideoOutcome video = VideoOutcome::Ok;
    /// A window with a user: dialogs wait for a click or key, the video counts 5 s down, links open in
    /// the desktop's browser. Otherwise answers are scripted and nothing leaves the program.
    bool interactive = false;
};

/// The program's option words: "first" / "second", and "ok" / "none" / "fail" / "close"; nothing for
/// any other word.
std::optional<AlertAnswer> alertAnswerNamed(std::string_view word);
std::optional<VideoOutcome> videoOutcomeNamed(std::string_view word);
