#pragma once

/// What kind of effect SoundManager::PlaySE is asked for. The two enemy effects play one at a time each;
/// any value outside the three plays nothing.
enum class SEType : int {
    EnemyHit = 1,
    EnemyDead = 2,
    Normal = 3,
};
