#pragma once

#include <cstdint>
#include <string>

namespace hanatama {

/// Points gained and spent since the last summary, by where they came from: what a game starting
/// now carries into its own summary.
struct CarriedPoints {
    double gained = 0;
    double spent = 0;
    double loginBonus = 0;
    double gift = 0;
    double video = 0;

    bool operator==(const CarriedPoints&) const = default;
};

/// One finished game as the summary line reports it.
struct GameSummary {
    int game = 0;
    std::uint64_t seed = 0;
    double score = 0;
    /// Stage changes made in the game.
    int stages = 0;
    /// The stage number when the time was up.
    int stage = 0;
    /// The absolute stage reached: `stage` plus the stages the game skipped at its start (not in the
    /// summary line, which reports the game's own stages).
    int reachedStage = 0;
    int eaten = 0;
    int bites = 0;
    /// Combos of two or more swallows.
    int combos = 0;
    int maxCombo = 0;
    int noseAttacks = 0;
    int smallLightAttacks = 0;
    int stopTimeAttacks = 0;
    /// Frames played, from the first touch to the time-up.
    std::uint64_t frames = 0;
    /// Points banked from this game's score.
    double banked = 0;
    /// Points from the login bonus, the tutorial gift and video rewards since the last summary.
    double bonus = 0;
    /// The bonus split by where it came from.
    double loginBonus = 0;
    double gift = 0;
    double video = 0;
    /// Points spent in the shop since the last summary.
    double spent = 0;
    /// Saved points after all of it.
    double points = 0;
    double highScore = 0;
    /// The upgrade levels the game was played with.
    int bodySize = 0;
    int moveSpeed = 0;
    int growSpeed = 0;
    int specialAttack = 0;
    /// The best stage ever reached, as saved after the game.
    int bestStage = 0;
    /// Picture-book kinds found so far.
    int kinds = 0;

    /// One line of JSON, without the line feed; point amounts to two decimals, as they are saved.
    std::string toJson() const;

    bool operator==(const GameSummary&) const = default;
};

} // namespace hanatama
