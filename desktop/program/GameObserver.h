#pragma once

#include "GameSummary.h"
#include "core/GameEvents.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace hanatama {

/// Watches the game from outside, the way a scorekeeper beside the player would: it hears the game's
/// events, reads the game's state and the saved points after every frame, and never changes them. A
/// summary is ready once the result screen has banked the game's score and its count-up has ended.
class GameObserver : private GameEvents {
public:
    explicit GameObserver(std::uint64_t seed);
    ~GameObserver() override;
    GameObserver(const GameObserver&) = delete;
    GameObserver& operator=(const GameObserver&) = delete;

    void afterFrame();
    /// The summary of a game finished in the last frame, once.
    std::optional<GameSummary> takeFinished();
    int gamesFinished() const { return finished_; }

    /// Events of the last frame, for screenshots.
    bool stageChanged() const { return stageChanged_; }
    bool timeUp() const { return timeUp_; }
    bool isPlaying() const { return playing_; }

    /// Points gained and spent since the last summary, up to now (also between frames).
    CarriedPoints carriedPoints();
    /// A recorded game starts here, its save put back, with what it carried.
    void resumePoints(const CarriedPoints& carried);

private:
    enum class Phase { BeforeGame, Playing, AwaitingBank };

    void onGameStarted() override;
    void onStageCleared() override;
    void onTimeUp() override;
    void onBanked(double points) override;
    void onResultScreenShown() override;

    void startGame();
    void watchPlay();
    void watchPoints();

    std::uint64_t seed_;
    Phase phase_ = Phase::BeforeGame;
    bool playing_ = false;
    bool stageChanged_ = false;
    bool timeUp_ = false;
    int finished_ = 0;

    // Heard during the frame, taken in after it.
    bool startHeard_ = false;
    int stagesHeard_ = 0;
    bool timeUpHeard_ = false;
    std::optional<double> bankHeard_;
    bool resultShown_ = false;

    GameSummary current_;
    std::optional<GameSummary> ready_;
    /// Read when play starts: the game over recalculates it for the next game.
    int skippedStages_ = 0;
    int lastCombo_ = 0;
    bool wasInvincible_ = false;
    bool wasNose_ = false;
    bool wasSmallLight_ = false;
    bool wasStopTime_ = false;
    bool bankSeen_ = false;

    std::optional<double> lastPoints_;
    /// Since the last summary.
    double gained_ = 0;
    double loginBonus_ = 0;
    double gift_ = 0;
    double video_ = 0;
    double spent_ = 0;
};

} // namespace hanatama
