/*
 * Tests the built program from outside, as a child process, by its exit status, its output and the
 * files it leaves. start() spawns it with chosen arguments and environment; run() waits for its
 * end and collects the output, while startPlaying() returns with the program still in play, for
 * tests that need a live copy. Such a caller has to signal the child and wait for it. Expected
 * statuses are 0 for a good end, 1 for a lost save, 2 for a refused argument, path or folder, and
 * 3 for a configuration that could not be loaded.
 */
#include "engine/io/DataFolderLock.h"
#include "support/ReadOnlyFile.h"
#include "support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable itself.
extern char** environ;

namespace {

// A status of −1 means that the program never started; exitStatus() gives no negative number, so
// the two cannot be confused.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that is missing or cannot be opened reads as empty text, with no error. startPlaying()
// relies on this while the summary file does not exist yet.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Starts the program with the arguments, its output going to "out" and "err" in `capture`; `unset`
/// names variables taken out of its environment, `set` gives others. The child's id, or 0.
pid_t start(const std::vector<std::string>& arguments, const testing_support::TempDir& capture,
            const std::vector<std::string>& unset = {}, const std::map<std::string, std::string>& set = {}) {
    std::vector<std::string> words = {HANATAMA_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv and envp point into the strings of words and environment, so neither of those vectors
    // may change or go away between here and the spawn.
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool keep = true;
        for (const std::string& name : unset) {
            // The "=" belongs to the comparison: taking out DISPLAY must not take out a variable
            // whose name only begins with it. Position 0 keeps WAYLAND_DISPLAY apart in the same
            // way.
            keep = keep && entry.rfind(name + "=", 0) != 0;
        }
        for (const auto& [name, value] : set) {
            // A variable about to be set loses its inherited entry first; otherwise the child
            // would get the name twice, and which of them counts would be open.
            keep = keep && entry.rfind(name + "=", 0) != 0;
        }
        if (keep) {
            environment.push_back(entry);
        }
    }
    for (const auto& [name, value] : set) {
        environment.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, capture.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, capture.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    // posix_spawn returns an error number rather than −1, and leaves the id unspecified when it
    // fails, so the id is put back to 0 for the caller.
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        child = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Death by a signal becomes 128 plus its number, as shells report it: SIGKILL, 9, gives 137. So a
// killed program never passes for one that ended with 0.
int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// Runs the program with the arguments to its end.
Outcome run(const std::vector<std::string>& arguments, const std::vector<std::string>& unset = {},
            const std::map<std::string, std::string>& set = {}) {
    testing_support::TempDir capture;
    Outcome outcome;
    if (pid_t child = start(arguments, capture, unset, set)) {
        int status = 0;
        // There is no time limit here: a program that hangs hangs the test, which is why many
        // callers pass a frame or game limit.
        waitpid(child, &status, 0);
        outcome.status = exitStatus(status);
    }
    // Read only after the child has ended, when its output is complete, and before the capture
    // folder goes with this function.
    outcome.out = readAll(capture.file("out"));
    outcome.err = readAll(capture.file("err"));
    return outcome;
}

// Empty lines are dropped, so a test for exactly one line of error text is not upset by a trailing
// newline.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            result.push_back(line);
        }
    }
    return result;
}

/// A number or a string member of a flat summary line; the attacks object is read as its text.
std::string field(const std::string& line, const std::string& name) {
    // From {"game":2,"attacks":{"nose":1}} this takes 2 for game and {"nose":1} for attacks. An
    // object is read up to its first closing brace, so it must not hold another. String values
    // keep their quotes, and the name goes into the pattern as it is, so it must have no
    // characters special to a regex.
    const std::regex pattern("\"" + name + "\":(\\{[^}]*\\}|[^,}]*)");
    std::smatch match;
    return std::regex_search(line, match, pattern) ? match[1].str() : std::string();
}

double number(const std::string& line, const std::string& name) {
    const std::string text = field(line, name);
    // A missing member fails the test here and then reads as 0. It is an EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_FALSE(text.empty()) << name << " missing in " << line;
    return std::strtod(text.c_str(), nullptr);
}

/// Starts endless autopilot games on the data folder (output in it too) and waits for the first to be
/// over: the program is then playing, holding the folder. The child's id, or 0 when it stopped by
/// itself or ended no game within a minute (then it is stopped).
pid_t startPlaying(const testing_support::TempDir& data) {
    const std::filesystem::path summaries = data.path() / "summaries.jsonl";
    const pid_t child = start({"--headless", "--autopilot", "--games", "1000000", "--summary",
                               summaries.string(), "--data-dir", data.path().string()},
                              data);
    // Up to 6000 waits of 10 ms make the minute. A finished game is recognised by the first line
    // in the summary file.
    for (int i = 0; child != 0 && i < 6000 && lines(readAll(summaries)).empty(); ++i) {
        // A match means that the child has ended and is now reaped, so its id must not be handed
        // out or signalled any more.
        if (waitpid(child, nullptr, WNOHANG) == child) {
            return 0;
        }
        usleep(10000);
    }
    // The loop ends on a summary line as well as on time running out, so the file is read again to
    // tell the two apart.
    if (child != 0 && lines(readAll(summaries)).empty()) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 0;
    }
    return child;
}

TEST(Program, HelpNamesEveryOptionAndTheKeysAndExitsZero) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.err.empty()) << help.err;
    for (const char* word : {"--headless",     "--autopilot",  "--games",    "--seed",          "--summary",
                             "--shots",        "--screenshot", "--data-dir", "--config-server", "--no-ads",
                             "--alert-answer", "--video",      "--frames",   "--version",       "Keys:",
                             "WASD",           "F11",          "F12",        "Ctrl+Q",          "Gamepad",
                             "default"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("hanatama ", 0), 0u) << version.out;
}

TEST(Program, AWrongArgumentNamesItselfAndTheReasonAndExitsTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
    };
    // The message has one form for both spellings: --games=many is reported as "--games many",
    // just like an option given in two words.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--games", "0"}, "--games 0"},
        {{"--games=many"}, "--games many"},
        {{"--seed", "-1"}, "--seed -1"},
        {{"--frames"}, "--frames: needs a value"},
        {{"--config-server", "ftp://example.com"}, "--config-server ftp://example.com"},
        {{"--alert-answer", "third"}, "--alert-answer third"},
        {{"--video", "maybe"}, "--video maybe"},
        {{"--size", "10x10"}, "--size 10x10"},
        {{"--headless=yes"}, "--headless: takes no value"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.status, 2) << c.named;
        EXPECT_NE(o.err.find(c.named), std::string::npos) << o.err;
        EXPECT_EQ(lines(o.err).size(), 1u) << o.err;
    }
}

TEST(Program, AnUnusablePathNamesItsOptionAndExitsTwo) {
    testing_support::TempDir scratch;
    const std::string plain = scratch.file("plain");
    std::ofstream(plain) << "not a folder";
    // One name of 4000 letters is far over the 255 bytes that common Linux file systems allow, so
    // the folder cannot be created.
    const std::string longName = scratch.file(std::string(4000, 'n'));
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
    };
    // The obstacles are a file where a folder is needed, a folder where a file is needed, and a
    // file standing as the parent. For the last kind only the path up to the file is compared, so
    // a message may name either the file or the whole path.
    const Case cases[] = {
        {{"--data-dir", plain}, "--data-dir " + plain},
        {{"--data-dir", longName}, "--data-dir " + longName},
        {{"--summary", scratch.path().string()}, "--summary " + scratch.path().string()},
        {{"--summary", plain + "/games.jsonl"}, "--summary " + plain},
        {{"--shots", plain}, "--shots " + plain},
        {{"--screenshot", plain + "/shot.png"}, "--screenshot " + plain},
        {{"--screenshot", scratch.path().string()}, "--screenshot " + scratch.path().string()},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--headless", "--frames", "2"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The other options get a usable data folder in the scratch folder, so that the path under
        // test is the only one that can be refused.
        if (c.arguments.front() != "--data-dir") {
            arguments.insert(arguments.end(), {"--data-dir", scratch.file("data")});
        }
        const Outcome o = run(arguments);
        EXPECT_EQ(o.status, 2) << c.named << "\n" << o.err;
        EXPECT_NE(o.err.find("hanatama: " + c.named), std::string::npos) << o.err;
        EXPECT_EQ(lines(o.err).size(), 1u) << o.err;
    }
    // A refused path must not have been opened for writing, which would have emptied the file.
    EXPECT_EQ(readAll(plain), "not a folder");
}

TEST(Program, AScreenshotIntoAMissingFolderMakesTheFolderAndIsWritten) {
    testing_support::TempDir scratch;
    const std::filesystem::path shot = scratch.path() / "new" / "deeper" / "last.png";
    const Outcome o = run(
        {"--headless", "--frames", "3", "--screenshot", shot.string(), "--data-dir", scratch.file("data")});
    EXPECT_EQ(o.status, 0) << o.err;
    // A PNG file starts with the byte 0x89 and the letters PNG. If no picture was written, the
    // text is empty and the comparison fails.
    EXPECT_EQ(readAll(shot).rfind("\x89PNG", 0), 0u) << "no picture at " << shot;
}

TEST(Program, WithoutADisplayAndWithoutHeadlessItSaysWhatToUseAndExitsTwo) {
    // An empty driver name asks for no driver, as SDL reads it.
    for (const std::map<std::string, std::string>& set :
         {std::map<std::string, std::string>{},
          std::map<std::string, std::string>{{"SDL_VIDEODRIVER", ""}}}) {
        SCOPED_TRACE(set.empty() ? "no SDL_VIDEODRIVER" : "an empty SDL_VIDEODRIVER");
        testing_support::TempDir data;
        // SDL_VIDEODRIVER is taken out in both cases, so a value from the tester's own environment
        // cannot supply a driver. The frame limit ends the run should a window open after all.
        const Outcome o = run({"--data-dir", data.path().string(), "--frames", "30"},
                              {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, set);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("virtual display"), std::string::npos) << o.err;
    }
}

TEST(Program, ASecondCopyOnADataFolderInUseSaysSoAndExitsTwoAndTheFolderIsFreeOnceTheFirstEnds) {
    testing_support::TempDir data;
    const pid_t first = startPlaying(data);
    ASSERT_NE(first, 0) << readAll(data.path() / "err");
    const Outcome second =
        run({"--headless", "--autopilot", "--games", "1", "--data-dir", data.path().string()});
    // The first copy is ended and reaped before the results are checked, so it does not outlive
    // the test when one of them is wrong.
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_EQ(exitStatus(status), 0) << readAll(data.path() / "err");
    EXPECT_EQ(second.status, 2) << second.err;
    // The program is spawned directly, with no shell between, so the id from start() is the one it
    // reports as the holder.
    EXPECT_NE(second.err.find("in use by process " + std::to_string(first)), std::string::npos) << second.err;
    EXPECT_EQ(lines(second.err).size(), 1u) << second.err;

    // The same folder must now open: the first copy's hold ended with it.
    const Outcome after = run({"--headless", "--frames", "10", "--data-dir", data.path().string()});
    EXPECT_EQ(after.status, 0) << after.err;
}

TEST(Program, WhenItsLastSaveFailsItNamesWhatWasNotSavedAndExitsOne) {
    testing_support::TempDir data;
    // This first run creates save.db, so that there is a file to make read-only.
    ASSERT_EQ(run({"--headless", "--frames", "10", "--data-dir", data.path().string()}).status, 0);
    // Declared after the folder and so destroyed before it, while the file is still there. It
    // stays in force for the whole of the next run.
    testing_support::ReadOnlyFile readOnly(data.file("save.db"));
    if (!readOnly.active()) {
        GTEST_SKIP() << "this machine cannot make a file read-only for this process";
    }
    const Outcome o = run({"--headless", "--autopilot", "--games", "1", "--data-dir", data.path().string()});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("could not be saved"), std::string::npos) << o.err;
    // Both keys change in the one game played, so both have to be named among what was lost.
    for (const char* key : {"PointKey", "TotalGamePlayCountKey"}) {
        EXPECT_NE(o.err.find(key), std::string::npos) << key << " in " << o.err;
    }
    EXPECT_NE(o.err.find("that progress is lost"), std::string::npos) << o.err;
}

TEST(Program, AConfigurationThatCannotBeLoadedEndsWithThreeWhenTheAlertIsAnsweredWithQuit) {
    testing_support::TempDir data;
    // The file URL points to a path that was never created, so loading must fail. The large frame
    // count only limits a run that never reaches the alert.
    const Outcome o = run({"--headless", "--frames", "100000", "--data-dir", data.path().string(),
                           "--config-server", "file://" + data.file("nowhere"), "--alert-answer", "second"});
    EXPECT_EQ(o.status, 3) << o.err;
}

TEST(Program, AHeadlessRunEndsCleanlyOnInterruptOrTerminateKeepingItsSave) {
    // SDL turns both signals into a quit event; without a window the loop must still hear it.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testing_support::TempDir data;
        const pid_t child = startPlaying(data);
        ASSERT_NE(child, 0) << "it stopped by itself or ended no game within a minute: "
                            << readAll(data.path() / "err");
        int status = 0;
        bool ended = false;
        kill(child, signal);
        // 3000 waits of 10 ms make 30 seconds. The loop stops as soon as the child is reaped,
        // since another waitpid would no longer find it.
        for (int i = 0; i < 3000 && !ended; ++i) {
            ended = waitpid(child, &status, WNOHANG) == child;
            usleep(10000);
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        ASSERT_TRUE(ended) << "still running 30 s after the signal";
        // Had the signal itself killed the program, this would be 143 for SIGTERM or 130 for
        // SIGINT; 0 shows that it left through its own exit.
        EXPECT_EQ(exitStatus(status), 0) << readAll(data.path() / "err");
        EXPECT_TRUE(std::filesystem::exists(data.path() / "save.db"));
    }
}

TEST(Program, AHeadlessAutopilotPlaysThreeGamesThroughEveryScreenAndTheSameSeedPlaysThemAgain) {
    std::vector<std::string> runs[2];
    for (auto& summaries : runs) {
        // Each run gets a fresh folder, because points and high score carry over in the save and
        // would make the second run differ.
        testing_support::TempDir data;
        const Outcome o = run({"--headless", "--autopilot", "--games", "3", "--seed", "1234", "--summary",
                               "-", "--data-dir", data.path().string()});
        ASSERT_EQ(o.status, 0) << o.err;
        summaries = lines(o.out);
        ASSERT_EQ(summaries.size(), 3u) << o.out;

        double points = 0;
        double best = 0;
        for (int g = 0; g < 3; ++g) {
            const std::string& line = summaries[g];
            SCOPED_TRACE(line);
            EXPECT_EQ(number(line, "game"), g + 1);
            EXPECT_EQ(field(line, "seed"), "1234");
            const double score = number(line, "score");
            EXPECT_GT(score, 0) << "the autopilot eats";
            EXPECT_GT(number(line, "eaten"), 0);
            EXPECT_GE(number(line, "stage"), 1);
            EXPECT_GE(number(line, "stages"), 0);
            // A combo takes at least two, so any combo at all means a maximum of 2 or more;
            // without one, 0 will do.
            EXPECT_GE(number(line, "maxCombo"), number(line, "combos") > 0 ? 2 : 0);
            EXPECT_NE(field(line, "attacks").find("\"nose\":"), std::string::npos);
            // 30 seconds at 60 frames, and up to 3 more seconds of stopped time.
            EXPECT_GE(number(line, "frames"), 1790);
            EXPECT_LE(number(line, "frames"), 2000);
            // The save keeps two decimals.
            EXPECT_NEAR(number(line, "banked"), score, 0.01);
            // The balance is followed from game to game: banked score and bonus are added, what
            // was spent is taken off, and the total must match the points the program reports. The
            // tolerance grows with the total, to 0.011 at a million points, to leave room for
            // floating-point error.
            points += number(line, "banked") + number(line, "bonus") - number(line, "spent");
            EXPECT_NEAR(number(line, "points"), points, 0.01 + points * 1e-9);
            best = std::max(best, score);
            EXPECT_NEAR(number(line, "highScore"), best, 0.01);
        }
        // Only the last game is checked, by which time the earlier ones have earned points to
        // spend.
        EXPECT_GT(number(summaries[2], "spent"), 0) << "the autopilot shops";

        // The screens it went through, as the analytics log has them.
        const std::string analytics = readAll(data.path() / "analytics.jsonl");
        for (const char* screen :
             {"スプラッシュ", "チュートリアル", "リザルト", "ショップ", "Library", "ゲーム開始"}) {
            EXPECT_NE(analytics.find(screen), std::string::npos) << screen;
        }
        for (const char* saved : {"save.db", "ridovududa_android.json", "and_hanatama.json"}) {
            EXPECT_TRUE(std::filesystem::exists(data.path() / saved)) << saved;
        }
    }
    // Whole lines are compared, so each field of the summary has to come out the same for the same
    // seed, not just the score.
    EXPECT_EQ(runs[0], runs[1]);
}

// The danger cue is drawn only: a seeded game drawn with it, every screen shot, plays as without it.
TEST(Program, TheDangerCueLeavesASeededGameAsItIs) {
    std::string summaries[2];
    for (const bool cue : {false, true}) {
        SCOPED_TRACE(cue);
        testing_support::TempDir data;
        testing_support::TempDir shots;
        // Written before the program starts, as it is read from the data folder. An empty object
        // leaves the cue at its default, off.
        std::ofstream(data.file("options.json")) << (cue ? R"({"dangerCue": true})" : "{}");
        const Outcome o = run({"--headless", "--autopilot", "--games", "1", "--seed", "3", "--summary", "-",
                               "--data-dir", data.path().string(), "--shots", shots.path().string()});
        ASSERT_EQ(o.status, 0) << o.err;
        summaries[cue ? 1 : 0] = o.out;
    }
    // Without this, two runs that printed nothing would count as equal.
    EXPECT_EQ(lines(summaries[0]).size(), 1u);
    EXPECT_EQ(summaries[0], summaries[1]);
}

TEST(Program, AnExportedSaveImportsIntoAnotherFolderWhileABadFileOrAPlayingCopyChangesNothing) {
    testing_support::TempDir played;
    testing_support::TempDir other;
    ASSERT_EQ(run({"--headless", "--autopilot", "--games", "1", "--data-dir", played.path().string()}).status,
              0);
    const std::string exported = played.file("career.json");
    const std::string again = played.file("again.json");
    {
        // Exporting only reads: it runs beside a copy that holds the folder.
        const engine::DataFolderLock::Acquired playing =
            engine::DataFolderLock::acquireForWriting(played.path().string() + "/");
        ASSERT_TRUE(playing.lock);
        const Outcome out = run({"--export-save", exported, "--data-dir", played.path().string()});
        ASSERT_EQ(out.status, 0) << out.err;
    }
    const Outcome in = run({"--import-save", exported, "--data-dir", other.path().string()});
    ASSERT_EQ(in.status, 0) << in.err;
    ASSERT_EQ(run({"--export-save", again, "--data-dir", other.path().string()}).status, 0);
    // Exporting again from the second folder gives the same bytes only if the import kept
    // everything the export holds.
    EXPECT_EQ(readAll(again), readAll(exported));
    EXPECT_NE(readAll(exported).find("\"TotalGamePlayCountKey\": 1"), std::string::npos) << readAll(exported);

    // Taken after the good import; the refused ones below must leave these bytes as they are.
    const std::string save = readAll(other.path() / "save.db");
    const std::string damaged = other.file("damaged.json");
    // The first 100 bytes break off in the middle of the document, so it cannot parse as JSON.
    std::ofstream(damaged) << readAll(exported).substr(0, 100);
    const Outcome refused = run({"--import-save", damaged, "--data-dir", other.path().string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("save import refused: not a whole JSON document"), std::string::npos)
        << refused.err;
    {
        const engine::DataFolderLock::Acquired playing =
            engine::DataFolderLock::acquireForWriting(other.path().string() + "/");
        ASSERT_TRUE(playing.lock);
        // The file is the good one that was imported before, so the held folder is the only reason
        // left to refuse it.
        const Outcome busy = run({"--import-save", exported, "--data-dir", other.path().string()});
        EXPECT_EQ(busy.status, 2);
        EXPECT_NE(busy.err.find("end that copy first"), std::string::npos) << busy.err;
    }
    EXPECT_EQ(readAll(other.path() / "save.db"), save);
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(other.path())) {
        // Adds 1 for each name with the prefix, whatever follows it.
        backups += entry.path().filename().string().starts_with("save.db.backup-");
    }
    EXPECT_EQ(backups, 0) << "the first import had no save to keep, the refused ones made none";

    // Importing is a run of its own and does not combine with playing options, so --headless is
    // refused even though it is valid elsewhere.
    const Outcome mixed = run({"--import-save", exported, "--headless"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.err.find("--import-save: takes no other option than --data-dir"), std::string::npos)
        << mixed.err;
}

} // namespace
