/*
 * Sends replays through encodeReplay and decodeReplay and checks that intact bytes give back an
 * equal replay, while cut, altered or out-of-range ones give an error naming the reason.
 * sampleReplay builds the same game afresh on each call, so a change made for one case does not
 * reach the next. withChecksum closes an altered body with a matching sum, which lets a test aim
 * at the contents. The last test writes small replays to a temporary folder and checks which ones
 * pruneReplays leaves.
 */
#include "ReplayFile.h"

#include "Fnv1a.h"
#include "ReplayRecorder.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::TouchPhase;
using hanatama::Replay;
using hanatama::ReplayEvent;
using hanatama::ReplayStep;
using hanatama::ReplayTouch;

/// A small game of every kind of step: plain runs short and long, moves of the last finger, several
/// fingers at once, times that change (whole microseconds and not), window events, plain steps last.
Replay sampleReplay() {
    Replay r;
    r.version = "hanatama 9.9.9";
    r.configurationHash = 0x0123456789abcdefull;
    r.tablesHash = 42;
    r.start.randomSeed = 7;
    r.start.randomDraws = 123456;
    r.start.clockMicroseconds = 1'798'000'000'000'001;
    r.start.utcOffsetSeconds = 9 * 3600;
    r.start.saved = {{"PointKey", "1234.57"}, {"TutorialFlagKey", "3"}, {"AteCountEnemy_12", ""}};
    r.start.maxStage = 8;
    r.start.adsInitialized = true;
    r.start.visibleSize = {640, 1136};
    r.start.carried = {200, 105, 0, 200, 0};
    r.summary.game = 3;
    // Past the range of a 64-bit integer, about 1.8e19, and still has to come back as the same
    // double.
    r.summary.score = 1.5e20;
    r.summary.stages = 4;
    r.summary.eaten = 61;
    r.summary.summaryLine = "{\"game\":3}";
    const double frame = 1.0 / 60.0;
    auto plain = [&](int n) { r.steps.insert(r.steps.end(), n, ReplayStep{frame, {}, {}}); };
    plain(300);
    r.steps.push_back({frame, {{TouchPhase::Began, 200, {320, 330}}}, {}});
    for (int i = 0; i < 20; ++i) {
        r.steps.push_back({frame, {{TouchPhase::Moved, 200, {320 + i * 2.5f, 330 - i * 0.0625f}}}, {}});
        plain(i % 3);
    }
    // A window's steps: whole milliseconds that change from step to step, with and without moves.
    for (int i = 0; i < 12; ++i) {
        const double dt = i % 3 == 2 ? 0.016 : 0.017;
        r.steps.push_back({dt, {}, {}});
        r.steps.push_back({dt + 0.001, {{TouchPhase::Moved, 200, {300 - i * 1.5f, 300}}}, {}});
    }
    // Finger 201 lands while 200 is still down, and 200 moves outside the 640 by 1136 screen,
    // below zero in x and past 1136 in y. Such points must be accepted, and the order of the two
    // touches in the step must survive.
    r.steps.push_back(
        {0.016667, {{TouchPhase::Began, 201, {480, 70}}, {TouchPhase::Moved, 200, {-10, 1200}}}, {}});
    r.steps.push_back({0.033, {{TouchPhase::Ended, 201, {480, 70}}}, {ReplayEvent::PauseOn}});
    plain(1);
    r.steps.push_back({0.033, {}, {ReplayEvent::Background, ReplayEvent::Foreground, ReplayEvent::PauseOff}});
    r.steps.push_back({0.033, {{TouchPhase::Cancelled, 200, {0, 0}}}, {}});
    plain(1000);
    return r;
}

// Appends the FNV-1a sum of the body as eight bytes, lowest first: a sum of 0x0102 adds 02, 01 and
// six zero bytes. The tests need this to match the ending that decodeReplay checks.
std::string withChecksum(std::string body) {
    const std::uint64_t sum = hanatama::fnv1a(body);
    for (int i = 0; i < 8; ++i) {
        body.push_back(static_cast<char>(sum >> (8 * i)));
    }
    return body;
}

TEST(ReplayFile, AGameReadsBackAsItWasWrittenInAFewBytesPerTouch) {
    const Replay replay = sampleReplay();
    const std::string bytes = hanatama::encodeReplay(replay);
    const hanatama::ReplayReadResult read = hanatama::decodeReplay(bytes);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.replay, replay);
    // 38 touches and a few changes of time in 600 bytes with the start: the 1300 plain steps cost
    // next to nothing.
    EXPECT_LT(bytes.size(), 600u);
}

TEST(ReplayFile, ACutOrChangedFileIsRefusedWithItsReason) {
    const std::string bytes = hanatama::encodeReplay(sampleReplay());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const hanatama::ReplayReadResult read = hanatama::decodeReplay(bytes.substr(0, length));
        ASSERT_NE(read.error, "") << "cut to " << length;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        // Flipping one bit is sure to change the byte, and the loop reaches the opening bytes and
        // the stored checksum too.
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        ASSERT_NE(hanatama::decodeReplay(changed).error, "") << "byte " << at;
    }
    EXPECT_NE(hanatama::decodeReplay(bytes.substr(0, 100)).error.find("damaged"), std::string::npos);
    EXPECT_NE(hanatama::decodeReplay("PK\x03\x04").error.find("not a replay"), std::string::npos);
}

TEST(ReplayFile, ContentsOutsideTheirRangesAreRefusedEvenWithARightChecksum) {
    struct Case {
        std::function<void(Replay&)> change;
        std::string reason;
    };
    // Step 400 lies in the closing run of 1000 plain steps, which starts at index 369, so these
    // changes overwrite no touch or event of the sample. A sample of fewer than 401 steps would be
    // indexed past its end.
    const Case cases[] = {
        {[](Replay& r) { r.steps[400].events = {static_cast<ReplayEvent>(9)}; }, "unknown kind 9"},
        {[](Replay& r) {
             r.steps[400].touches = {{TouchPhase::Began, 5, {2e6f, 0}}};
         },
         "far off the screen"},
        {[](Replay& r) { r.steps[400].dtSeconds = 3.5; }, "lasts 3.5"},
        {[](Replay& r) { r.start.utcOffsetSeconds = 90000; }, "more than a day"},
    };
    for (const Case& c : cases) {
        Replay replay = sampleReplay();
        c.change(replay);
        // The encoder has to write these values as they are, under a matching sum; the refusal is
        // expected from the decoder.
        const std::string error = hanatama::decodeReplay(hanatama::encodeReplay(replay)).error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // A newer format, and a body that announces more steps than it holds.
    std::string body = hanatama::encodeReplay(sampleReplay());
    body.resize(body.size() - 8);
    std::string newer = body;
    newer[8] = 2;
    EXPECT_NE(hanatama::decodeReplay(withChecksum(newer)).error.find("format 2"), std::string::npos);
    EXPECT_NE(hanatama::decodeReplay(withChecksum(body + "\x80")).error.find("left over"), std::string::npos);
}

TEST(ReplayFile, TheFolderKeepsTheLastFiftyAndTheTenBestScores) {
    testing_support::TempDir folder;
    // 70 games, oldest first; the scores peak among the oldest twenty.
    for (int i = 0; i < 70; ++i) {
        Replay replay;
        // Games 0 to 19 score 1000 to 1019, games 20 to 69 score 20 to 69. The ten best are
        // therefore 10 to 19 and do not overlap the last fifty, so 60 replays stay, 61 files with
        // the notes.
        replay.summary.score = i < 20 ? 1000 + i : i;
        char name[32];
        std::snprintf(name, sizeof name, "game-%03d.replay", i);
        std::ofstream(folder.file(name), std::ios::binary) << hanatama::encodeReplay(replay);
    }
    std::ofstream(folder.file("notes.txt")) << "kept";
    hanatama::pruneReplays(folder.path().string(), 50, 10);
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        kept.push_back(entry.path().filename().string());
    }
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 61u);
    EXPECT_EQ(kept.front(), "game-010.replay"); // the best ten of the old ones: 10..19
    EXPECT_EQ(kept[10], "game-020.replay");     // then the last fifty
    EXPECT_EQ(kept.back(), "notes.txt");
}

} // namespace
