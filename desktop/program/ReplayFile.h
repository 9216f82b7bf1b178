#pragma once

#include "GameSummary.h"
#include "engine/base/Geometry.h"
#include "engine/events/EventDispatcher.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hanatama {

/// A touch as a frame took it: the finger, what it did and where, in design points.
struct ReplayTouch {
    engine::TouchPhase phase = engine::TouchPhase::Began;
    int id = 0;
    engine::Vec2 at;

    bool operator==(const ReplayTouch&) const = default;
};

/// What the window did around the game before a step: its pause screen, the app leaving and coming
/// back.
enum class ReplayEvent : std::uint8_t { PauseOn, PauseOff, Background, Foreground };

/// One step of the scene controller after the game's start, with what reached it before it ran.
struct ReplayStep {
    double dtSeconds = 0;
    std::vector<ReplayTouch> touches;
    std::vector<ReplayEvent> events;

    bool operator==(const ReplayStep&) const = default;
};

/// One saved value as the game found it; absent keys are not listed.
struct SavedEntry {
    std::string key;
    std::string value;

    bool operator==(const SavedEntry&) const = default;
};

/// Everything a game starts from besides the configuration and the tables (which are hashed).
struct ReplayStart {
    std::uint64_t randomSeed = 0;
    std::uint64_t randomDraws = 0;
    /// The wall clock and its local offset from UTC: the daily bonus asks for today's date.
    std::int64_t clockMicroseconds = 0;
    std::int32_t utcOffsetSeconds = 0;
    std::vector<SavedEntry> saved;
    /// Process-wide values of the run that the next game reads.
    std::int32_t maxStage = -1;
    std::int32_t arrivedMaxStage = -1;
    std::int32_t activeGamePlayCount = 0;
    double movieAdRewardPoint = 0;
    bool adsInitialized = false;
    bool admobRectangle = false;
    bool rankingEnabled = true;
    float timeLimit = 30;
    engine::Size visibleSize;
    /// Points gained and spent since the last summary, before this game began.
    CarriedPoints carried;

    bool operator==(const ReplayStart&) const = default;
};

/// What the recorded game came to: the numbers --verify compares, and its whole summary line.
struct ReplayResult {
    int game = 0;
    std::uint64_t seed = 0;
    double score = 0;
    int stages = 0;
    int eaten = 0;
    std::string summaryLine;

    bool operator==(const ReplayResult&) const = default;
};

/// One recorded game: what it was played with, what it started from, each step, and its result.
struct Replay {
    std::string version;
    std::uint64_t configurationHash = 0;
    std::uint64_t tablesHash = 0;
    ReplayStart start;
    std::vector<ReplayStep> steps;
    ReplayResult summary;

    bool operator==(const Replay&) const = default;
};

/// The file's bytes: a header, the start, the summary, then only the steps that differ from a plain
/// one (the last step's time, no touches, no events), and a checksum over all of it.
std::string encodeReplay(const Replay& replay);

struct ReplayReadResult {
    Replay replay;
    /// Why the bytes are no replay; empty when they are one.
    std::string error;
};

/// Refuses, with the reason, anything but a whole, undamaged replay of sane size.
ReplayReadResult decodeReplay(std::string_view bytes);

} // namespace hanatama
