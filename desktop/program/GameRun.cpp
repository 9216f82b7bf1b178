/*
 * Does the bookkeeping around each frame: beforeFrame lets the autopilot act, and afterFrame turns
 * what the observer took in into timing lines, recorded replays, summary lines and screenshots.
 * The observer's count of finished games drives the autopilot's seeds, the calendar and the end of
 * an ordinary run. Once playReplay has set a player, the step times come from the recording, and
 * isDone and finishReplay judge the run by the replay instead of the count. Summary lines need
 * open to be called before the frames run.
 */
#include "GameRun.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "play/MainGameScene.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hanatama {

// The options are kept by reference, so they have to outlive the run. The retry callback holds
// this object's address, which copying cannot upset because a run is not copyable.
GameRun::GameRun(const ProgramOptions& options, std::uint64_t seed, Clock::time_point started)
    : options_(options), seed_(seed), observer_(seed), started_(started) {
    if (options.autopilot) {
        autopilot_ = std::make_unique<Autopilot>();
        // Each game starts from a seed of its own, so what happened between games (a video's
        // answer arriving a frame earlier or later) cannot change the next one.
        autopilot_->setRetryCallback([this] {
            const int finished = observer_.gamesFinished();
            // The count plus one keeps the factor above zero, so a retry before any game has
            // finished still gets a seed other than the run's own. The product is unsigned and
            // wraps on overflow.
            engine::Random::shared().seed(seed_ + 0x9E3779B97F4A7C15ull * (finished + 1));
            // Once per count: the retry from a login bonus's result screen follows no new game.
            if (options_.gamesADay > 0 && finished % options_.gamesADay == 0 && finished != dayTurnedAt_) {
                // With three games a day the day turns at counts 3, 6 and 9. A count of 0 divides
                // evenly too, but dayTurnedAt_ starts at 0, so the first game stays on the first
                // day.
                dayTurnedAt_ = finished;
                engine::Clock& clock = engine::Clock::shared();
                clock.setFixed(clock.now() + std::chrono::hours(24));
            }
        });
    }
    if (options.gamesADay > 0) {
        // A fixed first day makes the days the run passes through independent of the real
        // calendar.
        engine::Clock::shared().setFixedDate(2026, 1, 5);
    }
    if (!options.shotsDir.empty()) {
        shots_ = std::make_unique<ShotRecorder>(options.shotsDir);
    }
}

GameRun::~GameRun() {
    // Standard output is used but not owned, so it stays open.
    if (summary_ && ownsSummary_) {
        std::fclose(summary_);
    }
}

bool GameRun::open() {
    if (options_.summaryPath == "-") {
        summary_ = stdout;
    } else if (!options_.summaryPath.empty()) {
        // Mode "w" empties an existing file, so this run's lines replace earlier ones. With an
        // empty path summary_ stays null, and afterFrame writes no lines.
        summary_ = std::fopen(options_.summaryPath.c_str(), "w");
        ownsSummary_ = true;
        if (!summary_) {
            std::fprintf(stderr, "hanatama: --summary %s: %s\n", options_.summaryPath.c_str(),
                         std::strerror(errno));
            return false;
        }
    }
    return true;
}

void GameRun::beforeFrame() {
    if (autopilot_) {
        autopilot_->beforeFrame();
    }
}

void GameRun::afterFrame(std::uint64_t frame) {
    if (hooks_.afterFrame) {
        hooks_.afterFrame();
    }
    // Has to run before the rest: isPlaying, stageChanged, timeUp and takeFinished all answer for
    // the frame taken in here.
    observer_.afterFrame();
    if (options_.timing) {
        reportTiming(frame);
    }
    // A summary is handed out once, so it is fetched a single time and shared by all the steps
    // below. The replay's changes to it come first, so the summary file gets the recorded game
    // number and seed.
    std::optional<GameSummary> finished = observer_.takeFinished();
    if (finished && player_) {
        // The line the recorded run printed: its game's number and its run's seed.
        finished->game = player_->replay().summary.game;
        finished->seed = player_->replay().summary.seed;
        replayed_ = finished;
    }
    if (finished && recorder_) {
        recorder_->finishGame(*finished);
    }
    if (finished && !player_ && hooks_.gamePlayed) {
        hooks_.gamePlayed(*finished);
    }
    if (finished && summary_) {
        std::fprintf(summary_, "%s\n", finished->toJson().c_str());
        // Flushed after each game, so a program reading along gets the line without waiting for
        // the run to end.
        std::fflush(summary_);
    }
    if (shots_) {
        // The headless loop has already called takeShots for this frame, so a stage change or
        // time-up passed on here can only lead to pictures of later frames.
        shots_->afterFrame(frame, observer_.stageChanged(), observer_.timeUp());
    }
}

void GameRun::reportTiming(std::uint64_t frame) {
    // In a window, when the frame was shown: the loop may have waited for the next frame since.
    const Clock::time_point shown =
        options_.headless ? Clock::now() : engine::SceneController::shared().getLastDrawTime();
    // The default end is read anew at each call, so since(gameStarted_) measures up to the moment
    // of that call.
    auto since = [](Clock::time_point from, Clock::time_point to = Clock::now()) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    // The steady clock's own reading too, so a script can time from its start of the process.
    auto clock = [shown] {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(shown.time_since_epoch()).count());
    };
    if (!firstFrameReported_) {
        firstFrameReported_ = true;
        std::fprintf(stderr, "hanatama: first frame at %.1f ms (steady clock %lld ns)\n",
                     since(started_, shown), clock());
    }
    engine::Scene* scene = engine::SceneController::shared().getRunningScene();
    const bool mainScene =
        scene && std::any_of(scene->getChildren().begin(), scene->getChildren().end(), [](const auto& child) {
            return dynamic_cast<MainGameScene*>(child.get()) != nullptr;
        });
    if (!mainSceneReported_ && mainScene) {
        mainSceneReported_ = true;
        std::fprintf(stderr,
                     "hanatama: main scene's first frame at %.1f ms (frame %llu, steady clock %lld ns)\n",
                     since(started_, shown), static_cast<unsigned long long>(frame), clock());
    }
    // Only a change since the previous frame counts as a start or an end. The old times are
    // cleared before the add further down, so a game's first frame is part of its own
    // distribution.
    if (observer_.isPlaying() && !wasPlaying_) {
        gameStarted_ = Clock::now();
        frameTimes_.clear();
    } else if (!observer_.isPlaying() && wasPlaying_) {
        // The count holds the games already finished, so the one just played is numbered one
        // higher: a count of 0 prints game 1.
        std::fprintf(stderr, "hanatama: game %d played in %.1f ms\n", observer_.gamesFinished() + 1,
                     since(gameStarted_));
        if (!frameTimes_.empty()) {
            std::fprintf(stderr, "hanatama: game %d frame times: %s\n", observer_.gamesFinished() + 1,
                         frameTimes_.describe().c_str());
        }
    }
    // Headless frames are not drawn: only a window's frames have times worth a distribution.
    if (observer_.isPlaying() && !options_.headless) {
        frameTimes_.add(std::chrono::duration<double, std::milli>(
                            engine::SceneController::shared().getLastFrameWorkTime())
                            .count(),
                        observer_.stageChanged());
    }
    wasPlaying_ = observer_.isPlaying();
}

bool GameRun::isDone() const {
    // A replay is over at its game's summary, at a refusal, or when its steps are used up after it
    // has started. For an ordinary run below, 0 games means no limit.
    if (player_) {
        return replayed_ || !player_->refusal().empty() || (player_->hasStarted() && player_->isFinished());
    }
    return options_.games > 0 && observer_.gamesFinished() >= options_.games;
}

void GameRun::recordReplays(const std::string& folder, const std::string& version) {
    // The recorder gets a call instead of a value, because the carried points can still change
    // until it asks for them.
    recorder_ =
        std::make_unique<ReplayRecorder>(folder, version, [this] { return observer_.carriedPoints(); });
}

void GameRun::playReplay(Replay replay) {
    player_ = std::make_unique<ReplayPlayer>(
        std::move(replay), [this](const CarriedPoints& carried) { observer_.resumePoints(carried); });
}

std::optional<double> GameRun::nextStepSeconds(double otherwise) {
    if (!player_ || !player_->hasStarted()) {
        return otherwise;
    }
    // An empty result is passed on as it is, and the headless loop stops on it.
    return player_->nextStep();
}

// Needs a player set by playReplay. The checks go from a refusal to a replay cut short, then to
// steps that ran out, to the three counts, and last to the whole summary line, so the message
// names the earliest thing that differs.
int GameRun::finishReplay(bool verify) {
    if (!player_->refusal().empty()) {
        std::fprintf(stderr, "hanatama: replay refused: %s\n", player_->refusal().c_str());
        return 2;
    }
    const ReplayResult& recorded = player_->replay().summary;
    auto counts = [](double score, int stages, int eaten) {
        char text[160];
        // Seventeen significant digits tell any two different doubles apart, so scores that
        // compare unequal also print differently.
        std::snprintf(text, sizeof text, "score %.17g, stages %d, eaten %d", score, stages, eaten);
        return std::string(text);
    };
    const std::string recordedCounts = counts(recorded.score, recorded.stages, recorded.eaten);
    if (!replayed_ && !player_->isFinished()) {
        // Quit in the window, or --frames: nothing to compare, which only a verification needs.
        std::fprintf(stderr,
                     "hanatama: the replay stopped after %zu of its %zu steps, before its game ended\n",
                     player_->stepsPlayed(), player_->replay().steps.size());
        return verify ? 1 : 0;
    }
    if (!replayed_) {
        std::fprintf(stderr,
                     "hanatama: the replay's %zu steps ran out before its game ended (recorded: %s)\n",
                     player_->stepsPlayed(), recordedCounts.c_str());
        return 1;
    }
    // The score is compared exactly: a replay that is off in its last bit counts as different.
    const bool same = replayed_->score == recorded.score && replayed_->stages == recorded.stages &&
                      replayed_->eaten == recorded.eaten;
    const std::string replayedCounts = counts(replayed_->score, replayed_->stages, replayed_->eaten);
    if (verify) {
        std::printf("%s\n", replayedCounts.c_str());
        std::fflush(stdout);
    }
    if (!same) {
        std::fprintf(stderr, "hanatama: the replay gave %s; recorded: %s\n", replayedCounts.c_str(),
                     recordedCounts.c_str());
        return 1;
    }
    if (replayed_->toJson() != recorded.summaryLine) {
        std::fprintf(
            stderr,
            "hanatama: the replay's summary differs from the recorded one:\n  replayed %s\n  recorded %s\n",
            replayed_->toJson().c_str(), recorded.summaryLine.c_str());
        // The three counts agree at this point, and they alone decide a verification. Without it,
        // a difference elsewhere in the line, such as in bites or frames, gives 1.
        return verify ? 0 : 1;
    }
    return 0;
}

std::vector<std::string> GameRun::takeShots(std::uint64_t frame) {
    return shots_ ? shots_->takeDue(frame) : std::vector<std::string>{};
}

} // namespace hanatama
