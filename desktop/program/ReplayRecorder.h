#pragma once

#include "ReplayFile.h"

#include <functional>
#include <string>

namespace hanatama {

/// Records every game from its start (the game manager's reset) to its summary: the start, then
/// each step's time, touches and window events. Finished games go into a folder of replays that keeps
/// the last 50 and the best 10 by score. A replay that cannot be written is reported and lost; the
/// game and its save go on.
class ReplayRecorder {
public:
    static constexpr int kKeepLast = 50;
    static constexpr int kKeepBest = 10;

    /// `carriedPoints` gives the points gained and spent since the last summary, at the start.
    ReplayRecorder(std::string folder, std::string version, std::function<CarriedPoints()> carriedPoints);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// The window's pause screen or the app's lifecycle, before the step it comes before.
    void noteEvent(ReplayEvent event);
    /// The summary of the game recorded: the replay is written. Returns its path, empty if none.
    std::string finishGame(const GameSummary& summary);

private:
    void startGame();
    void afterStep(double dtSeconds);
    std::string write(const Replay& replay);
    void prune();

    std::string folder_;
    std::string version_;
    std::function<CarriedPoints()> carriedPoints_;
    int frameHook_ = 0;
    bool recording_ = false;
    /// The step in which the game started is not the game's.
    bool inStartStep_ = false;
    Replay replay_;
    ReplayStep pending_;
};

/// Keeps the newest `keepLast` replays of the folder (by name, which begins with the time) and the
/// `keepBest` with the highest scores; removes the others.
void pruneReplays(const std::string& folder, int keepLast, int keepBest);

} // namespace hanatama
