#pragma once

#include "core/Enums.h"

#include <string>

namespace Structs {

/// One row of the pattern table: a group of identical enemies of one stage.
struct EnemyPackage {
    /// The stage key in the table; the game layer overwrites its copy with the stage it creates for.
    int stage_number = 0;
    int move_pattern = 0;
    /// The enemy kind, 1..35.
    int design_pattern = 0;
    int enemy_Appear = 0;
    float enemy_size_min = 0;
    /// Always above enemy_size_min: the loader raises a maximum that is not.
    float enemy_size_max = 0;
    float speed = 0;
    float chase_distance = 0;
    /// Filled in by the enemy made from this row, not by the loader.
    double scaling = 0;
    double score = 0;
};

/// One row of the detail table: an enemy kind as the picture book shows it.
struct EnemyDetailStructure {
    int designNumber = 0;
    /// Flip frames "enemy_<kind>_<i>.png" for i in 0 .. animationCount - 1.
    int animationCount = 0;
    /// 1 flips without a break; anything else pauses between flips.
    int animationType = 0;
    std::string name;
    std::string description;
    /// Copies of the saved records, refreshed by GameManager::updateEnemyDetail().
    int discoveryStatus = Enums::Undiscovered;
    int ateCount = 0;
};

} // namespace Structs
