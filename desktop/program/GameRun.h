#pragma once

#include "Autopilot.h"
#include "CommandLine.h"
#include "FrameTimes.h"
#include "GameObserver.h"
#include "LoadFailureWatch.h"
#include "ReplayPlayer.h"
#include "ReplayRecorder.h"
#include "ShotRecorder.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hanatama {

/// What a run does around the game's frames, in a window or headless alike: the autopilot's touches
/// before a frame; after it the scorekeeping, the summary lines and the screenshots that are due.
class GameRun {
public:
    using Clock = std::chrono::steady_clock;

    /// `started`: when the process started, for --timing.
    GameRun(const ProgramOptions& options, std::uint64_t seed, Clock::time_point started);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// False with a message on stderr when the summary file cannot be opened. The folders it writes
    /// into are made beforehand (prepareCommandLinePaths).
    bool open();

    void beforeFrame();
    /// After the frame `frame` ran.
    void afterFrame(std::uint64_t frame);
    /// The games asked for are played.
    bool isDone() const;
    /// A file the game needs failed to load (named on stderr): the run ends with exit 1.
    bool hasFailedLoad() const { return loads_.hasFailed(); }
    /// A screenshot is due after the frame `nextFrame`: it must be drawn.
    bool isShotDue(std::uint64_t nextFrame) const { return shots_ && shots_->isShotDue(nextFrame); }
    /// Paths of the shots due after the frame just drawn.
    std::vector<std::string> takeShots(std::uint64_t frame);

    int gamesFinished() const { return observer_.gamesFinished(); }
    bool isPlaying() const { return observer_.isPlaying(); }

    /// What the program around the run adds, each call optional: something after every frame (the
    /// desktop's key badges) and the host's record of each game played (a replay's game is not).
    struct HostHooks {
        std::function<void()> afterFrame;
        std::function<void(const GameSummary&)> gamePlayed;
    };
    void setHostHooks(HostHooks hooks) { hooks_ = std::move(hooks); }

    /// Every game from here on is recorded into `folder`.
    void recordReplays(const std::string& folder, const std::string& version);
    ReplayRecorder* replayRecorder() { return recorder_.get(); }
    /// The run plays `replay` back instead of a game of its own; it is done at the replay's summary.
    void playReplay(Replay replay);
    ReplayPlayer* replayPlayer() { return player_.get(); }
    /// The time of the next step: `otherwise` until a replay's game has started, then the recorded
    /// one (its touches queued); none once the recorded steps are used up.
    std::optional<double> nextStepSeconds(double otherwise);
    /// After a replay's run, the exit status: 0 when it gave the recorded summary, 1 when it did not,
    /// 2 when it was refused. With `verify` the score, stages and eaten count go to standard output.
    int finishReplay(bool verify);

private:
    const ProgramOptions& options_;
    std::uint64_t seed_;
    LoadFailureWatch loads_;
    HostHooks hooks_;
    /// The finished-game count at which the calendar last moved on.
    int dayTurnedAt_ = 0;
    GameObserver observer_;
    std::unique_ptr<Autopilot> autopilot_;
    std::unique_ptr<ShotRecorder> shots_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    std::optional<GameSummary> replayed_;
    void reportTiming(std::uint64_t frame);

    Clock::time_point started_;
    bool firstFrameReported_ = false;
    bool mainSceneReported_ = false;
    bool wasPlaying_ = false;
    Clock::time_point gameStarted_;
    FrameTimes frameTimes_;
    std::FILE* summary_ = nullptr;
    bool ownsSummary_ = false;
};

} // namespace hanatama
