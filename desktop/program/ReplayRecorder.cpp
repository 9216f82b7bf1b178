/*
 * Collects a running game into a replay and stores it as a file. The reset callback opens a
 * recording, touches and window events gather in `pending_`, and the frame hook closes that step
 * with its time and appends it. The summary ends the recording, which is then written under a
 * temporary name, renamed and followed by a pruning of the folder. `recording_` gates all of this,
 * so input between games is dropped.
 */
#include "ReplayRecorder.h"

#include "GameStart.h"
#include "core/GameManager.h"
#include "engine/base/Clock.h"
#include "engine/scene/SceneController.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace hanatama {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".replay";

// Zero-padded fields of fixed width make the order by name follow the local time stamp, which
// pruneReplays relies on: 1250 microseconds into a second on the first attempt gives a name ending
// in "-001250-00.replay".
std::string fileName(engine::Clock::TimePoint at, int attempt) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count() % 1'000'000;
    char name[80];
    std::snprintf(name, sizeof name, "game-%s-%06lld-%02d%s", stamp, static_cast<long long>(micros), attempt,
                  kSuffix);
    return name;
}

} // namespace

ReplayRecorder::ReplayRecorder(std::string folder, std::string version,
                               std::function<CarriedPoints()> carriedPoints)
    : folder_(std::move(folder)), version_(std::move(version)), carriedPoints_(std::move(carriedPoints)) {
    // All three registrations hold `this`, so the destructor has to undo each of them; the hook is
    // removed by the number kept in `frameHook_`.
    GameManager::getInstance()->gameResetCallback = [this] { startGame(); };
    engine::SceneController& controller = engine::SceneController::shared();
    controller.setTouchObserver([this](engine::TouchPhase phase, int id, engine::Vec2 at) {
        if (recording_) {
            pending_.touches.push_back({phase, id, at});
        }
    });
    frameHook_ = controller.addFrameHook([this](double dt) { afterStep(dt); });
}

ReplayRecorder::~ReplayRecorder() {
    GameManager::getInstance()->gameResetCallback = nullptr;
    engine::SceneController& controller = engine::SceneController::shared();
    controller.setTouchObserver(nullptr);
    controller.removeFrameHook(frameHook_);
}

void ReplayRecorder::startGame() {
    replay_ = Replay{};
    replay_.version = version_;
    replay_.configurationHash = configurationHash();
    replay_.tablesHash = tablesHash();
    replay_.start = captureGameStart();
    replay_.start.carried = carriedPoints_();
    pending_ = ReplayStep{};
    recording_ = true;
    inStartStep_ = true;
}

void ReplayRecorder::noteEvent(ReplayEvent event) {
    if (recording_) {
        pending_.events.push_back(event);
    }
}

void ReplayRecorder::afterStep(double dtSeconds) {
    if (!recording_) {
        return;
    }
    // The first hook call after a reset belongs to the step that was already running, so it is
    // dropped with the touches and events gathered up to then. If the reset falls in step 10, step
    // 11 becomes the first recorded one.
    if (inStartStep_) {
        inStartStep_ = false;
        pending_ = ReplayStep{};
        return;
    }
    pending_.dtSeconds = dtSeconds;
    replay_.steps.push_back(std::move(pending_));
    // A moved-from step has unspecified contents, so a new one is set before more touches arrive.
    pending_ = ReplayStep{};
}

std::string ReplayRecorder::finishGame(const GameSummary& summary) {
    if (!recording_) {
        return {};
    }
    // Cleared before writing, so a second call for the same game returns an empty path and writes
    // nothing.
    recording_ = false;
    replay_.summary = {summary.game,   summary.seed,  summary.score,
                       summary.stages, summary.eaten, summary.toJson()};
    std::string path = write(replay_);
    replay_ = Replay{};
    return path;
}

std::string ReplayRecorder::write(const Replay& replay) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    fs::path target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The clock is read anew for each attempt, and the attempt number tells names apart even
        // if the clock has not moved.
        target = fs::path(folder_) / fileName(engine::Clock::shared().now(), attempt);
        if (!fs::exists(target, ec)) {
            break;
        }
    }
    // The bytes go to a ".part" file first, so an interrupted write leaves no broken file ending
    // in ".replay". pruneReplays skips such a file, as its extension is ".part".
    const fs::path partial = target.string() + ".part";
    const std::string bytes = encodeReplay(replay);
    bool written = false;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        // The flush brings a failed write to light while it can still be reported; the enclosing
        // block then closes the file before it is renamed.
        written = out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
    }
    if (written) {
        fs::rename(partial, target, ec);
        written = !ec;
    }
    if (!written) {
        fs::remove(partial, ec);
        std::fprintf(stderr, "hanatama: cannot write the replay %s; the game is saved, its replay is lost\n",
                     target.c_str());
        return {};
    }
    // Runs only after a successful write, so a failed one costs no older replay.
    pruneReplays(folder_, kKeepLast, kKeepBest);
    return target.string();
}

void pruneReplays(const std::string& folder, int keepLast, int keepBest) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == kSuffix) {
            files.push_back(entry.path());
        }
    }
    // Besides saving the work of decoding, this keeps `files.end() - keepLast` below from reaching
    // before the first file.
    if (files.size() <= static_cast<std::size_t>(keepLast)) {
        return;
    }
    std::sort(files.begin(), files.end());
    std::set<fs::path> kept(files.end() - keepLast, files.end());
    std::vector<std::pair<double, fs::path>> scored;
    for (const fs::path& file : files) {
        // Every file is decoded for its score, the newest ones too. One that does not decode gets
        // no score and stays only if it is among the newest.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        ReplayReadResult read = decodeReplay(bytes.str());
        if (read.error.empty()) {
            scored.emplace_back(read.replay.summary.score, file);
        }
    }
    // Among equal scores the newer one stays.
    std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    // The best may already be among the newest, and the set holds them once: with limits of 50 and
    // 10, between 50 and 60 files stay.
    for (std::size_t i = 0; i < scored.size() && i < static_cast<std::size_t>(keepBest); ++i) {
        kept.insert(scored[i].second);
    }
    for (const fs::path& file : files) {
        if (!kept.contains(file)) {
            fs::remove(file, ec);
        }
    }
}

} // namespace hanatama
