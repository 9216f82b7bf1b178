/*
 * Runs the built program as a child process and judges it by its exit status, its output and the
 * summary file it writes. Most tests record autopilot games into a temporary folder, pick files
 * from its replays folder, and play them back with --replay or --verify, some after decoding,
 * changing and encoding them again. The expected statuses are 0 for a replay that matches its
 * recorded summary, 1 for one that plays but differs, and 2 for one that is refused. Expected
 * summaries come from the program's own earlier runs, so these tests check that games repeat, not
 * that a score is right.
 */
#include "ReplayFile.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using hanatama::Replay;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps replay bytes unchanged. A file that does not exist reads as an empty string,
// so a missing output shows up in the caller's comparison.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The program run to its end with the arguments (no spaces or quotes in them).
Outcome hanatama(const std::vector<std::string>& arguments) {
    testing_support::TempDir capture;
    std::string command = HANATAMA_PROGRAM;
    for (const std::string& a : arguments) {
        command += " '" + a + "'";
    }
    // Input from /dev/null gives end of file at once, so a read in the program cannot hang the
    // tests.
    command += " </dev/null >" + capture.file("out") + " 2>" + capture.file("err");
    const int status = std::system(command.c_str());
    // The result is built before capture is destroyed, so both files still exist when they are
    // read. The wait status has to be unpacked: on Linux exit code 1 arrives as 256. Without a
    // normal exit the status is -1, which no test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(capture.file("out")),
            readAll(capture.file("err"))};
}

// Line ends are dropped and a final one adds no empty entry: "a\nb\n" gives two lines. Comparisons
// with a whole file therefore add the "\n" back.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// Finds the first "name": in a JSON line and returns the raw text of its value: a braced object up
// to its first closing brace, or else what stands before the next comma or brace. In
// {"score":12.5,"attacks":{"nose":1}} score gives 12.5 and attacks gives {"nose":1}. Strings keep
// their quotes. A missing field gives "", on which std::stoi and std::stod throw and so fail the
// test.
std::string field(const std::string& line, const std::string& name) {
    std::smatch match;
    return std::regex_search(line, match, std::regex("\"" + name + "\":(\\{[^}]*\\}|[^,}]*)"))
               ? match[1].str()
               : "";
}

std::vector<fs::path> replaysIn(const fs::path& data) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(data / "replays")) {
        files.push_back(entry.path());
    }
    // Directory iteration has no set order. Callers pair file i with summary line i, so the names
    // must sort in the order the games were played.
    std::sort(files.begin(), files.end());
    return files;
}

Replay readReplay(const fs::path& file) {
    hanatama::ReplayReadResult read = hanatama::decodeReplay(readAll(file));
    // ASSERT_EQ cannot be used in a function that returns a value, so after a failure here the
    // test goes on with whatever replay the decoder returned.
    EXPECT_EQ(read.error, "") << file;
    return read.replay;
}

void writeReplay(const fs::path& file, const Replay& replay) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a child process opens it. An existing file is replaced.
    std::ofstream(file, std::ios::binary) << hanatama::encodeReplay(replay);
}

/// Autopilot games from `seed`, recorded into `data`; their summary lines.
std::vector<std::string> recordGames(const testing_support::TempDir& data, int games, int seed) {
    const Outcome o = hanatama({"--headless", "--autopilot", "--games", std::to_string(games), "--seed",
                                std::to_string(seed), "--record-replays", "--data-dir", data.path().string(),
                                "--summary", data.file("summaries")});
    EXPECT_EQ(o.status, 0) << o.err;
    return lines(readAll(data.file("summaries")));
}

/// The summary line a replay gives headless, and the exit status.
std::pair<int, std::string> replayed(const fs::path& file, const std::vector<std::string>& more = {}) {
    testing_support::TempDir out;
    std::vector<std::string> arguments = {"--replay", file.string(), "--headless", "--summary",
                                          out.file("s")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Outcome o = hanatama(arguments);
    return {o.status, readAll(out.file("s"))};
}

TEST(Replay, TwentyAutopilotGamesEachReplayToTheirSummaryLine) {
    testing_support::TempDir data;
    const std::vector<std::string> summaries = recordGames(data, 20, 11);
    const std::vector<fs::path> files = replaysIn(data.path());
    ASSERT_EQ(summaries.size(), 20u);
    ASSERT_EQ(files.size(), 20u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        testing_support::TempDir out;
        const Outcome o = hanatama({"--verify", files[i].string(), "--summary", out.file("s")});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(readAll(out.file("s")), summaries[i] + "\n") << files[i];
        // The expected output is put together from the summary's own text, so the numbers must
        // agree digit for digit and not just in value.
        EXPECT_EQ(o.out, "score " + field(summaries[i], "score") + ", stages " +
                             field(summaries[i], "stages") + ", eaten " + field(summaries[i], "eaten") +
                             "\n");
    }
}

TEST(Replay, AHandMadeStreamOfSteeringAndTheThreeAttacksReplaysIdentically) {
    testing_support::TempDir data;
    recordGames(data, 1, 4);
    // Starting from a recorded game supplies the version and the hashes that this program accepts;
    // the steps and parts of the start are then replaced.
    Replay replay = readReplay(replaysIn(data.path()).at(0));
    // A player who has every attack and no tutorial left; no daily bonus is due.
    replay.start.saved = {
        {"SpecialAttackLevelKey", "80"}, {"TotalGamePlayCountKey", "1"}, {"TutorialFlagKey", "9"}};
    replay.start.maxStage = -1;
    replay.summary = {};
    using engine::TouchPhase;
    const double frame = 1.0 / 60.0;
    // 3000 steps of 1/60 second make 50 seconds, and the first touch at step 330 comes after 5.5
    // of them. The touch helper indexes into these steps, so they must exist before it is called.
    replay.steps.assign(3000, {frame, {}, {}});
    auto touch = [&](std::size_t step, TouchPhase phase, int id, engine::Vec2 at) {
        replay.steps[step].touches.push_back({phase, id, at});
    };
    // After the intro's zoom: land, steer right, up, lift; the nose, the small light, stop time;
    // then steer left and down.
    touch(330, TouchPhase::Began, 1, {320, 330});
    touch(332, TouchPhase::Moved, 1, {380, 330});
    touch(400, TouchPhase::Moved, 1, {320, 390});
    touch(480, TouchPhase::Ended, 1, {320, 390});
    // Three short taps at the same height, one for each attack. They fall between the end of
    // finger 1 at step 480 and the start of finger 3 at step 720, so no tap overlaps the steering.
    for (auto [step, x] : {std::pair{520, 480.f}, {600, 320.f}, {700, 160.f}}) {
        touch(static_cast<std::size_t>(step), TouchPhase::Began, 2, {x, 70});
        touch(static_cast<std::size_t>(step) + 2, TouchPhase::Ended, 2, {x, 70});
    }
    touch(720, TouchPhase::Began, 3, {320, 330});
    touch(722, TouchPhase::Moved, 3, {260, 330});
    touch(900, TouchPhase::Moved, 3, {320, 270});
    touch(1100, TouchPhase::Ended, 3, {320, 270});
    const fs::path file = data.path() / "hand-made.replay";
    writeReplay(file, replay);

    const auto [firstStatus, first] = replayed(file);
    EXPECT_EQ(firstStatus, 1) << "its recorded summary is empty";
    EXPECT_EQ(field(first, "attacks"), "{\"nose\":1,\"smallLight\":1,\"stopTime\":1}") << first;
    EXPECT_GT(std::stoi(field(first, "eaten")), 0) << first;

    // The first run's result becomes the recorded summary, which turns status 1 into 0. The
    // summaryLine stays empty, and verification has to pass without it.
    replay.summary.score = std::stod(field(first, "score"));
    replay.summary.stages = std::stoi(field(first, "stages"));
    replay.summary.eaten = std::stoi(field(first, "eaten"));
    writeReplay(file, replay);
    const Outcome verified = hanatama({"--verify", file.string()});
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_EQ(replayed(file).second, first);

    // The window's pause screen, recorded around 300 steps of the game, holds its clock that long.
    replay.steps[1200].events = {hanatama::ReplayEvent::PauseOn};
    // The pause begins after the last touch at step 1100, so it shifts no input against the game.
    // From 1200 to 1500 is 300 steps, the amount by which frames must grow.
    replay.steps[1500].events = {hanatama::ReplayEvent::PauseOff};
    writeReplay(file, replay);
    EXPECT_EQ(std::stoi(field(replayed(file).second, "frames")), std::stoi(field(first, "frames")) + 300);
}

TEST(Replay, TamperedReplaysAreRefusedOrFailVerificationSayingWhy) {
    testing_support::TempDir data;
    recordGames(data, 1, 3);
    const fs::path original = replaysIn(data.path()).at(0);
    // The bundled configuration with one more line: the same settings, other bytes.
    const fs::path server = data.path() / "server";
    fs::copy(fs::path(SOURCE_ROOT) / "server", server, fs::copy_options::recursive);
    // The extra line end changes the file's bytes but not its JSON values, so a refusal shows that
    // the configuration is compared by its bytes.
    for (const auto& entry : fs::recursive_directory_iterator(server)) {
        if (entry.path().filename() == "ridovududa_android.json") {
            std::ofstream(entry.path(), std::ios::app) << "\n";
        }
    }
    struct Case {
        const char* what;
        std::function<void(Replay&)> change;
        std::vector<std::string> more;
        int status;
        std::string named;
    };
    const Case cases[] = {
        {"changed touches",
         [](Replay& r) {
             for (hanatama::ReplayStep& step : r.steps) {
                 for (hanatama::ReplayTouch& t : step.touches) {
                     // Mirrors moves across the 640 wide screen, x 200 becoming 440, while the
                     // other touches stay where they were, so the finger travels to a different
                     // place from the same landing point.
                     t.at.x = t.phase == engine::TouchPhase::Moved ? 640 - t.at.x : t.at.x;
                 }
             }
         },
         {},
         1,
         "the replay gave score"},
        {"a changed score", [](Replay& r) { r.summary.score += 1; }, {}, 1, "recorded: score"},
        {"another version", [](Replay& r) { r.version = "hanatama 0.1"; }, {}, 2, "recorded by hanatama 0.1"},
        {"other tables", [](Replay& r) { r.tablesHash ^= 1; }, {}, 2, "recorded with the tables"},
        {"another configuration",
         [](Replay&) {},
         {"--config-server", "file://" + server.string()},
         2,
         "recorded with the configuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read again for each case, so changes do not add up. Writing it back gives a sound file,
        // and the complaint has to be about its contents.
        Replay replay = readReplay(original);
        c.change(replay);
        const fs::path file = data.path() / "tampered.replay";
        writeReplay(file, replay);
        std::vector<std::string> arguments = {"--verify", file.string()};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        const Outcome o = hanatama(arguments);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
    }
    const std::string bytes = readAll(original);
    // One cut falls in the middle, the other takes a single byte off the end; both have to be
    // reported as damage.
    for (std::size_t keep : {bytes.size() / 2, bytes.size() - 1}) {
        std::ofstream(data.file("cut.replay"), std::ios::binary) << bytes.substr(0, keep);
        const Outcome o = hanatama({"--verify", data.file("cut.replay")});
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find("damaged"), std::string::npos) << o.err;
    }
}

TEST(Replay, WhatAReplayCannotTakeIsRefusedNamingItWithTwo) {
    testing_support::TempDir data;
    std::ofstream(data.file("empty.replay"));
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
    };
    // The last three rows pair an empty file with an option that a replay does not allow. The
    // option has to be named even though the file itself would be refused too.
    const Case cases[] = {
        {{"--verify", data.file("missing.replay")}, "missing.replay: "},
        {{"--verify", data.file("empty.replay")}, "not a replay"},
        {{"--verify", data.file("empty.replay"), "--autopilot"}, "--autopilot: a replay plays its own"},
        {{"--replay", data.file("empty.replay"), "--data-dir", data.path().string()}, "--data-dir: a replay"},
        {{"--verify", data.file("empty.replay"), "--seed", "3"}, "--seed: a replay"},
    };
    for (const Case& c : cases) {
        const Outcome o = hanatama(c.arguments);
        EXPECT_EQ(o.status, 2) << c.named;
        EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
    }
}

TEST(Replay, AReplayThatCannotBeWrittenIsLostButTheGameAndItsSaveGoOn) {
    testing_support::TempDir data;
    std::ofstream(data.file("replays")) << "a file where the folder would be";
    // Both runs share the data folder, so the second one loads the first one's save. The summary
    // goes to standard output here, which is why the fields are read from out.
    auto play = [&](const char* seed) {
        return hanatama({"--headless", "--autopilot", "--games", "1", "--seed", seed, "--record-replays",
                         "--data-dir", data.path().string(), "--summary", "-"});
    };
    const Outcome first = play("8");
    EXPECT_EQ(first.status, 0);
    EXPECT_NE(first.err.find("its replay is lost"), std::string::npos) << first.err;
    // The next run starts from the points the first one saved.
    const Outcome second = play("9");
    EXPECT_EQ(second.status, 0);
    EXPECT_DOUBLE_EQ(std::stod(field(second.out, "points")),
                     std::stod(field(first.out, "points")) + std::stod(field(second.out, "banked")) +
                         std::stod(field(second.out, "bonus")) - std::stod(field(second.out, "spent")));
}

// A known game, kept in the tree. A change meant to alter games (the configuration, the tables, the
// rules, the autopilot) rewrites it: REPLAYS_UPDATE=1 build/tests/integration/integration_tests
// --gtest_filter='Replay.AKnown*'.
TEST(Replay, AKnownGameStillPlaysToItsRecordedSummary) {
    const fs::path known = fs::path(SOURCE_ROOT) / "tests/integration/replays/known-game.replay";
    // Setting the variable to anything, even an empty value, rewrites the file. The second of two
    // games is kept, one that follows another in the same run. The checks below then run on the
    // new file as well.
    if (std::getenv("REPLAYS_UPDATE")) {
        testing_support::TempDir data;
        recordGames(data, 2, 6);
        fs::create_directories(known.parent_path());
        fs::copy_file(replaysIn(data.path()).at(1), known, fs::copy_options::overwrite_existing);
    }
    const auto [status, line] = replayed(known);
    EXPECT_EQ(status, 0) << "rewrite the known game if the change means to alter it (see above)";
    const Replay replay = readReplay(known);
    // Status 0 covers what the program itself compares; this also holds the complete summary line
    // to the recorded text.
    EXPECT_EQ(line, replay.summary.summaryLine + "\n");
}

} // namespace
