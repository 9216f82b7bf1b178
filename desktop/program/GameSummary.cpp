/*
 * Writes a finished game as one line of JSON, with number formatting the score and amount the sums
 * of points. Both give null for infinity and NaN, which JSON numbers cannot express.
 * GameRun::finishReplay compares the line with a recorded one as text, so a changed key, order or
 * format makes earlier recordings differ.
 */
#include "GameSummary.h"

#include <cmath>
#include <cstdio>

namespace hanatama {

namespace {

// Whole numbers as integers while a double holds them exactly, larger ones in exponent form.
std::string number(double value) {
    char text[40];
    if (!std::isfinite(value)) {
        return "null";
    }
    // The bound is two to the 53rd power. A score of 1200 prints as 1200, 0.5 keeps its fraction,
    // and 1e20 prints as 1e+20.
    if (std::fabs(value) < 9007199254740992.0 && value == std::floor(value)) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.17g", value);
    }
    return text;
}

// Saved points keep two decimals: differences of them are shown the same way, without float dust.
std::string amount(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[40];
    // A difference of 0.30000000000000004 becomes about 30 when multiplied, rounds to 30 and
    // prints as 0.3. Trailing zeros are dropped, so 12.50 prints as 12.5.
    std::snprintf(text, sizeof text, "%.15g", std::round(value * 100) / 100);
    return text;
}

} // namespace

std::string GameSummary::toJson() const {
    return "{\"game\":" + std::to_string(game) + ",\"seed\":" + std::to_string(seed) +
           ",\"score\":" + number(score) + ",\"stages\":" + std::to_string(stages) +
           ",\"stage\":" + std::to_string(stage) + ",\"eaten\":" + std::to_string(eaten) +
           ",\"bites\":" + std::to_string(bites) + ",\"combos\":" + std::to_string(combos) +
           ",\"maxCombo\":" + std::to_string(maxCombo) +
           ",\"attacks\":{\"nose\":" + std::to_string(noseAttacks) +
           ",\"smallLight\":" + std::to_string(smallLightAttacks) +
           ",\"stopTime\":" + std::to_string(stopTimeAttacks) + "},\"frames\":" + std::to_string(frames) +
           ",\"banked\":" + amount(banked) + ",\"bonus\":" + amount(bonus) +
           ",\"income\":{\"login\":" + amount(loginBonus) + ",\"gift\":" + amount(gift) +
           ",\"video\":" + amount(video) + "},\"spent\":" + amount(spent) + ",\"points\":" + amount(points) +
           ",\"highScore\":" + amount(highScore) + ",\"levels\":{\"bodySize\":" + std::to_string(bodySize) +
           ",\"moveSpeed\":" + std::to_string(moveSpeed) + ",\"growSpeed\":" + std::to_string(growSpeed) +
           ",\"specialAttack\":" + std::to_string(specialAttack) +
           "},\"bestStage\":" + std::to_string(bestStage) + ",\"kinds\":" + std::to_string(kinds) + "}";
}

} // namespace hanatama
