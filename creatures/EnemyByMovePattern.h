#pragma once

#include "creatures/Enemy.h"

/// The enemy a pattern row asks for: move_pattern 1 hops, 2 walks corners, 3 wanders and chases,
/// any other value drifts. Null when the enemy cannot be made (its kind has no picture).
engine::Ref<Enemy> createEnemyByMovePattern(const Structs::EnemyPackage& row);
