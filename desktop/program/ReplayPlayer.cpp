/*
 * Feeds a recorded game back into the running one. The game manager's reset callback puts the
 * recorded start in place, provided the hashes and the screen size agree; from then on each call
 * of nextStep delivers one step's events and touches and returns its time. A refusal is final: no
 * step is handed out after it.
 */
#include "ReplayPlayer.h"

#include "GameStart.h"
#include "core/GameManager.h"
#include "engine/scene/SceneController.h"

#include <cinttypes>
#include <cstdio>

namespace hanatama {

namespace {

std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

std::string sizeText(engine::Size size) {
    char text[48];
    std::snprintf(text, sizeof text, "%gx%g", static_cast<double>(size.width),
                  static_cast<double>(size.height));
    return text;
}

} // namespace

std::string versionRefusal(const Replay& replay, const std::string& version) {
    if (replay.version == version) {
        return {};
    }
    return "recorded by " + replay.version + ", this is " + version;
}

ReplayPlayer::ReplayPlayer(Replay replay, std::function<void(const CarriedPoints&)> resumePoints)
    : replay_(std::move(replay)), resumePoints_(std::move(resumePoints)) {
    // The callback holds `this`, which is why the player cannot be copied and the destructor
    // clears the callback.
    GameManager::getInstance()->gameResetCallback = [this] { start(); };
}

ReplayPlayer::~ReplayPlayer() {
    GameManager::getInstance()->gameResetCallback = nullptr;
}

void ReplayPlayer::start() {
    // Later resets neither restart a playback under way nor repeat the checks after a refusal.
    if (started_ || !refusal_.empty()) {
        return;
    }
    // The checks end at the first difference, so only that one is named, and they come before
    // anything is restored.
    if (const std::uint64_t here = configurationHash(); here != replay_.configurationHash) {
        refusal_ = "recorded with the configuration " + hex(replay_.configurationHash) +
                   ", this game plays with " + hex(here);
    } else if (const std::uint64_t tables = tablesHash(); tables != replay_.tablesHash) {
        refusal_ =
            "recorded with the tables " + hex(replay_.tablesHash) + ", this game plays with " + hex(tables);
    } else if (const engine::Size visible = engine::SceneController::shared().getVisibleSize();
               visible != replay_.start.visibleSize) {
        refusal_ = "recorded on a screen of " + sizeText(replay_.start.visibleSize) +
                   " points, this one shows " + sizeText(visible);
    }
    if (!refusal_.empty()) {
        return;
    }
    restoreGameStart(replay_.start);
    if (resumePoints_) {
        resumePoints_(replay_.start.carried);
    }
    started_ = true;
}

std::optional<double> ReplayPlayer::nextStep() {
    if (!started_ || isFinished()) {
        return std::nullopt;
    }
    const ReplayStep& step = replay_.steps[next_++];
    // A step keeps events and touches in separate lists, so their order relative to each other is
    // not recorded; events go first here.
    for (ReplayEvent event : step.events) {
        if (onEvent_) {
            onEvent_(event);
        }
    }
    engine::SceneController& controller = engine::SceneController::shared();
    for (const ReplayTouch& touch : step.touches) {
        controller.queueTouch(touch.phase, touch.id, touch.at);
    }
    return step.dtSeconds;
}

} // namespace hanatama
