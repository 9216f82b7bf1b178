/*
 * Moves an enemy by a fixed step along its heading on each originalMove() call and at random picks
 * another heading. Movement follows a new heading at once, while the picture takes half a second
 * to turn after it. readyToMove is false during that turn, which keeps a second turn from starting
 * on top of the first.
 */
#include "creatures/EnemyType4.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

#include <cmath>

bool EnemyType4::init(const Structs::EnemyPackage& package) {
    if (!Enemy::init(package)) {
        return false;
    }
    Structs::EnemyPackage& row = rowForPattern();
    row.speed *= 0.2f;
    step = row.speed / stageFactor() * 0.01f;
    resetMoveAnimation();
    return true;
}

void EnemyType4::resetMoveAnimation() {
    readyToMove = false;
    heading = static_cast<float>(engine::Random::shared().uniformInt(0, 360));
    // The unrotated picture goes with movement towards 180°, hence the difference: heading 180
    // needs rotation 0, and heading 90 needs 90.
    engine::Ref<engine::Sequence> turn =
        engine::Sequence::create({engine::RotateTo::create(0.5, 180 - heading),
                                  engine::CallFunc::create([this] { readyToMove = true; })});
    turn->setTag(MoveActionTag);
    runAction(turn);
}

void EnemyType4::originalMove() {
    if (engine::Random::shared().uniformInt(0, 50) == 0 && readyToMove) {
        resetMoveAnimation();
    }
    const float radians = heading * static_cast<float>(M_PI) / 180.0f;
    setPosition(getPosition() + engine::Vec2(std::cos(radians), std::sin(radians)) * step);
}
