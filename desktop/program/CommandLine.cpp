/*
 * Turns the argument list into ProgramOptions, or into one error line naming the argument and the
 * reason. parseCommandLine looks each name up in two tables, one of flags and one of options with
 * a value, whose lambdas write into the result. After the last argument come the checks that need
 * the whole line: save documents first, then replays, then the limits of headless runs. The first
 * two return early, so their order decides which rules a line meets.
 */
#include "CommandLine.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>

namespace hanatama {

namespace {

// The whole text must be the number: from_chars skips no spaces, takes no plus sign and, for an
// unsigned Number, no minus sign. Empty text and a value too large for Number give an error code,
// and "12x" stops before the end, so all three return nullopt. Both bounds are allowed values.
template <class Number> std::optional<Number> number(const std::string& text, Number low, Number high) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> choices) {
    for (const char* choice : choices) {
        if (value == choice) {
            return true;
        }
    }
    return false;
}

} // namespace

bool isServerUrl(const std::string& url) {
    for (const char* scheme : {"file://", "http://", "https://"}) {
        const std::string prefix = scheme;
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// Options apply from left to right, so a repeated one overwrites the value before it, and the
// first refusal ends the parse. What was gathered until then stays in the result, so a caller must
// look at error first. The arguments must start after the program's name, because element 0 is
// read as an option too.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine result;
    // The lambdas below hold this reference, so they fill the very object that is returned.
    ProgramOptions& o = result.options;
    using Setter = std::function<std::string(const std::string&)>; // returns the reason it was refused
    const std::map<std::string, std::function<void()>> flags = {
        {"--help", [&] { o.help = true; }},
        {"-h", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
        {"--headless", [&] { o.headless = true; }},
        {"--autopilot", [&] { o.autopilot = true; }},
        {"--fullscreen", [&] { o.fullscreen = true; }},
        {"--no-ads", [&] { o.noAds = true; }},
        {"--timing", [&] { o.timing = true; }},
        {"--record-replays", [&] { o.recordReplays = true; }},
    };
    // A setter may store its value before judging it: a refused count leaves 0 and a refused text
    // stays in its field, so only the returned reason tells whether the value was accepted.
    const std::map<std::string, Setter> valued = {
        {"--games",
         [&](const std::string& v) -> std::string {
             // 0 is refused because 0 in the field already means that no limit was given.
             auto n = number<int>(v, 1, 1'000'000);
             o.games = n.value_or(0);
             return n ? "" : "must be a whole number from 1 to 1000000";
         }},
        {"--games-a-day",
         [&](const std::string& v) -> std::string {
             auto n = number<int>(v, 1, 1'000'000);
             o.gamesADay = n.value_or(0);
             return n ? "" : "must be a whole number from 1 to 1000000";
         }},
        {"--frames",
         [&](const std::string& v) -> std::string {
             auto n = number<std::uint64_t>(v, 1, std::numeric_limits<std::uint64_t>::max());
             o.frames = n.value_or(0);
             return n ? "" : "must be a whole number of at least 1";
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             // Kept as an optional, so that a given seed of 0 differs from no seed.
             o.seed = number<std::uint64_t>(v, 0, std::numeric_limits<std::uint64_t>::max());
             return o.seed ? "" : "must be a whole number from 0 to 18446744073709551615";
         }},
        {"--summary",
         [&](const std::string& v) { return (o.summaryPath = v).empty() ? "needs a file or -" : ""; }},
        {"--shots", [&](const std::string& v) { return (o.shotsDir = v).empty() ? "needs a folder" : ""; }},
        {"--screenshot",
         [&](const std::string& v) { return (o.screenshotPath = v).empty() ? "needs a file" : ""; }},
        {"--data-dir", [&](const std::string& v) { return (o.dataDir = v).empty() ? "needs a folder" : ""; }},
        {"--config-server",
         [&](const std::string& v) -> std::string {
             o.configServer = v;
             return isServerUrl(v) ? "" : "must be an http://, https:// or file:// address";
         }},
        {"--size",
         [&](const std::string& v) -> std::string {
             // The first lower-case x splits the text: 640x900 gives 640 and 900, while 640x900x2
             // leaves 900x2 for the height, which number refuses. Without an x both halves are
             // nullopt.
             const auto x = v.find('x');
             auto w = x == std::string::npos ? std::nullopt : number<int>(v.substr(0, x), 100, 10000);
             auto h = x == std::string::npos ? std::nullopt : number<int>(v.substr(x + 1), 100, 10000);
             o.width = w.value_or(0);
             o.height = h.value_or(0);
             return w && h ? "" : "must be WIDTHxHEIGHT, each from 100 to 10000";
         }},
        {"--render-driver",
         [&](const std::string& v) { return (o.renderDriver = v).empty() ? "needs a driver name" : ""; }},
        {"--alert-answer",
         [&](const std::string& v) -> std::string {
             o.alertAnswer = v;
             return oneOf(v, {"first", "second"}) ? "" : "must be first or second";
         }},
        {"--replay", [&](const std::string& v) { return (o.replayPath = v).empty() ? "needs a file" : ""; }},
        {"--verify",
         [&](const std::string& v) {
             // Shares replayPath with --replay, so the later of the two names the file, while
             // verify stays set in either order.
             o.verify = true;
             return (o.replayPath = v).empty() ? "needs a file" : "";
         }},
        {"--export-save",
         [&](const std::string& v) { return (o.exportSavePath = v).empty() ? "needs a file" : ""; }},
        {"--import-save",
         [&](const std::string& v) { return (o.importSavePath = v).empty() ? "needs a file" : ""; }},
        {"--video",
         [&](const std::string& v) -> std::string {
             o.video = v;
             return oneOf(v, {"ok", "none", "fail", "close"}) ? "" : "must be ok, none, fail or close";
         }},
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits at the first equals sign, so --summary=a=b.json gives the value a=b.json. Short
        // names are not split: -h=1 stays whole and ends as an unknown option.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (auto flag = flags.find(name); flag != flags.end()) {
            if (value) {
                result.error = name + ": takes no value";
                return result;
            }
            flag->second();
            continue;
        }
        auto setter = valued.find(name);
        if (setter == valued.end()) {
            result.error = name + ": unknown option (see --help)";
            return result;
        }
        // An absent value differs from an empty one: --shots= passes an empty string to the
        // setter, which refuses it, while --shots alone takes the next argument.
        if (!value) {
            if (i + 1 >= arguments.size()) {
                result.error = name + ": needs a value";
                return result;
            }
            // Taken as it stands, even with leading dashes: --summary --headless names a file
            // called --headless. Moving i on keeps the loop from reading the value again as an
            // option.
            value = arguments[++i];
        }
        if (std::string reason = setter->second(*value); !reason.empty()) {
            result.error = name + " " + *value + ": " + reason;
            return result;
        }
    }
    if (!o.exportSavePath.empty() || !o.importSavePath.empty()) {
        // With the three permitted fields cleared, whatever still differs from a fresh
        // ProgramOptions is refused. operator== is defaulted, so a new field is covered without
        // touching this test. It compares values, not arguments: --video ok equals the default and
        // passes.
        ProgramOptions others = o;
        others.dataDir.clear();
        others.exportSavePath.clear();
        others.importSavePath.clear();
        if (others != ProgramOptions{} || (!o.exportSavePath.empty() && !o.importSavePath.empty())) {
            // With both paths given, the message names --export-save.
            result.error = std::string(o.exportSavePath.empty() ? "--import-save" : "--export-save") +
                           ": takes no other option than --data-dir";
        }
        return result;
    }
    if (!o.replayPath.empty()) {
        // The replay brings its own inputs and start, and never touches a save.
        for (auto [set, name] :
             {std::pair{o.autopilot, "--autopilot"}, std::pair{!o.dataDir.empty(), "--data-dir"},
              std::pair{o.recordReplays, "--record-replays"}, std::pair{o.seed.has_value(), "--seed"},
              std::pair{o.games != 0, "--games"}}) {
            // The first conflict in the order of this list is reported, whatever the order of the
            // arguments.
            if (set) {
                result.error = std::string(name) + ": a replay plays its own recorded game; leave it out";
                return result;
            }
        }
        // The return that follows skips the headless limits below, so a replay is not cut to the
        // 300 frames of a plain headless run.
        o.headless = o.headless || o.verify;
        return result;
    }
    // A headless run always ends: the autopilot plays one game, anything else shows 5 seconds.
    if (o.headless && o.games == 0 && o.frames == 0) {
        // An explicit --games or --frames keeps a run out of here. --headless --autopilot ends
        // with games 1 and frames 0, --headless alone with games 0 and frames 300.
        if (o.autopilot) {
            o.games = 1;
        } else {
            o.frames = kDefaultHeadlessFrames;
        }
    }
    return result;
}

// The numbers in this text are typed by hand: 1000000 repeats the bound in the setters, 300
// repeats kDefaultHeadlessFrames and 16.7 the budget in FrameTimes, so a change there needs one
// here.
std::string helpText() {
    return R"(Usage: hanatama [options]

Steer the two-nosed ball, swallow every creature no larger than you, grow and clear stages.

Options:
  --help, -h             show this help and exit
  --version              show the version and exit
  --headless             no window and no audio device: frames of 1/60 s as fast as the machine runs
  --autopilot            the game plays itself through touches on the joystick and the buttons
  --games N              stop after N finished games (1..1000000; default: play on, except that a
                         headless autopilot run without --frames plays 1)
  --games-a-day N        the calendar starts on a fixed day and moves on a day after every N
                         finished games, for the login bonus (default: the real clock)
  --frames N             stop after N frames (default: no limit, except that a headless run
                         without --autopilot and --games stops after 300)
  --seed N               seed every random choice (0..2^64-1; default: a random seed), so the same
                         seed and the same inputs give the same games
  --summary FILE         one JSON line per finished game to FILE, or to standard output for -
                         (default: none)
  --shots DIR            a PNG of every screen as it opens, every stage change and time-up, in order
                         (default: none)
  --screenshot FILE      the last frame as a PNG at exit, its folder made (default: none)
  --data-dir DIR         the folder of the save and the logs (default: $XDG_DATA_HOME/hanatama)
  --config-server URL    http://, https:// or file:// address of the configuration server
                         (default: the bundled server folder through file://)
  --fullscreen           start in fullscreen (default: a window)
  --size WxH             window size in window units (default: a phone shape fitting the screen)
  --render-driver NAME   an SDL render driver, e.g. software or opengl (default: SDL's choice)
  --no-ads               hide the advertisement placeholders (the calls are still logged)
  --alert-answer A       headless answer to alerts: first or second (default: first up to three
                         times in a row, then second)
  --timing               print on stderr when the first frame and the main scene's first frame were
                         drawn and how long each game took, in wall-clock milliseconds; in a
                         window also each game's frame times (median, p99, worst, frames over 16.7 ms)
  --video R              outcome of the simulated rewarded video: ok, none, fail or close
                         (default: ok)
  --replay FILE          play a recorded game back (in a window: P pauses, Tab doubles the speed,
                         Ctrl+Q quits; with --headless, --shots and --summary as for a game); it
                         runs on a scratch copy of its saved values and writes no save
  --verify FILE          play a recorded game back headless as fast as possible and print its
                         score, stages and eaten count; exit 0 when they are the recorded ones,
                         1 when not, 2 when the replay is refused (damaged, or another version,
                         configuration or tables)
  --export-save FILE     write every saved value to FILE as one JSON document (with the game's
                         version and a checksum) and exit; it may run beside a playing copy
  --import-save FILE     replace the save with a document written by --export-save and exit: the
                         whole file is checked first, the save as it was is kept beside it as
                         save.db.backup-<date>-<time>, and a refused file changes nothing (exit 2);
                         not while a copy plays on the same data folder
  --record-replays       headless games are recorded too, into replays/ in the data folder (a
                         window records every game; the last 50 and the best 10 are kept)

Keys:
  arrows or WASD         steer (as the joystick would)
  1, 2, 3                the three attacks (nose, small light, stop time)
  P or Esc               pause and resume (the window losing focus pauses too)
  O                      while paused, the options (music and effects volumes: arrows choose and
                         change, Esc goes back); kept in options.json in the data folder
  F11 or Alt+Enter       fullscreen on and off
  M                      sound on and off (the saved switch)
  F12                    screenshot into the data folder (its path is printed)
  Ctrl+Q                 quit
  Mouse                  touches: drag to steer, click the buttons
  Gamepad                left stick steers, A/B/X the three attacks, Start pauses

Exit status: 0 after a normal end, 2 for a wrong argument (a path the run cannot use among them), no
display, a refused replay or a refused save document, 3 when the configuration could not be loaded
and the alert's quit was chosen, 1 for any other failure (a damaged install among them, and a replay
that did not give its recorded summary).
)";
}

} // namespace hanatama
