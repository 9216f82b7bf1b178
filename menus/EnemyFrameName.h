#pragma once

#include <string>

/// "enemy_<kind>_0.png": the first picture of an enemy kind in the sheets.
inline std::string enemyFirstFrameName(int kind) {
    return "enemy_" + std::to_string(kind) + "_0.png";
}
