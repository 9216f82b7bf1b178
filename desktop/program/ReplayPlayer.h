#pragma once

#include "ReplayFile.h"

#include <functional>
#include <optional>
#include <string>

namespace hanatama {

/// Plays a recorded game back: at the game manager's first reset it puts the recorded start back
/// (after checking that the configuration and the tables are the ones recorded), then hands out the
/// recorded steps one by one, queuing their touches.
class ReplayPlayer {
public:
    /// `resumePoints` puts the points carried into the game back into the scorekeeper.
    ReplayPlayer(Replay replay, std::function<void(const CarriedPoints&)> resumePoints);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// The window's events of a step (pause screen, lifecycle) go here.
    void setEventHandler(std::function<void(ReplayEvent)> handler) { onEvent_ = std::move(handler); }

    /// The recorded start has been put back: the steps run from here.
    bool hasStarted() const { return started_; }
    /// Every recorded step has been handed out.
    bool isFinished() const { return next_ >= replay_.steps.size(); }
    /// What the recorded game was played with that this one is not; empty while they agree.
    const std::string& refusal() const { return refusal_; }

    /// The next step's time, with its touches queued and its events handled; none once the steps
    /// are used up.
    std::optional<double> nextStep();

    const Replay& replay() const { return replay_; }
    std::size_t stepsPlayed() const { return next_; }

private:
    void start();

    Replay replay_;
    std::function<void(const CarriedPoints&)> resumePoints_;
    std::function<void(ReplayEvent)> onEvent_;
    bool started_ = false;
    std::size_t next_ = 0;
    std::string refusal_;
};

/// Why a replay cannot be played by this program, naming what differs; empty when it can.
std::string versionRefusal(const Replay& replay, const std::string& version);

} // namespace hanatama
