#include "core/GameManager.h"

#include <climits>
#include <cmath>

engine::Vec2 GameManager::adjustPosition(engine::Vec2 p, int stage) {
    const double growth = std::pow(2.0, static_cast<double>(stage) - 1);
    // The world's growth saturates at the int limit (from stage 32 on).
    const double k = growth > INT_MAX ? INT_MAX : static_cast<int>(growth);
    // In double: in float the offsets of a saturated stage would cancel the centre itself.
    return {static_cast<float>(-320.0 * (k - 1) + k * p.x), static_cast<float>(-450.0 * (k - 1) + k * p.y)};
}

void GameManager::setEnemyMovableRect() {
    const engine::Vec2 a = adjustPosition({0, 0}, stageNumber);
    const engine::Vec2 b = adjustPosition({640, Common::gameScreenHeight}, stageNumber);
    enemyMovableRect = engine::Rect(a, engine::Size(b.x - a.x, b.y - a.y));
}
