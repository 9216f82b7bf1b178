/*
 * Walks an enemy along one axis at a fixed step per frame and turns it at random moments. head()
 * keeps direction and velocity in agreement, and both turn methods go through it. During a turn
 * readyToMove holds the enemy in place until the rotation has finished.
 */
#include "creatures/EnemyType2.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

bool EnemyType2::init(const Structs::EnemyPackage& package) {
    if (!Enemy::init(package)) {
        return false;
    }
    Structs::EnemyPackage& row = rowForPattern();
    row.speed *= 0.5f;
    // Speed 200 is halved to 100; in stage 3 the factor 0.25 makes the step 100 / 0.25 × 0.01 = 4
    // units per frame.
    step = row.speed / stageFactor() * 0.01f;
    // A direction for the first turn; the velocity stays zero, so the enemy stands until that turn.
    direction = engine::Random::shared().uniformInt(Left, Down);
    return true;
}

void EnemyType2::setup() {
    Enemy::setup();
    engine::Random& random = engine::Random::shared();
    turnLeft = random.uniformInt(0, 1) == 0;
    direction = random.uniformInt(Left, Down);
    // Indexed by Direction, so the order must match the enum: Left 0, Up 90, Right 180, Down 270.
    static constexpr float kRotations[] = {0, 90, 180, 270};
    head(direction);
    setRotation(kRotations[direction]);
}

void EnemyType2::head(int newDirection) {
    switch (newDirection) {
    case Left:
        velocity = {-step, 0};
        break;
    case Up:
        velocity = {0, step};
        break;
    case Right:
        velocity = {step, 0};
        break;
    case Down:
        velocity = {0, -step};
        break;
    default:
        return;
    }
    direction = newDirection;
}

void EnemyType2::moveToRight() {
    // Each entry is the direction that follows the one used as index, so Left leads to Up.
    static constexpr int kClockwise[] = {Up, Right, Down, Left};
    if (direction >= Left && direction <= Down) {
        head(kClockwise[direction]);
    }
}

void EnemyType2::moveToLeft() {
    static constexpr int kCounterClockwise[] = {Down, Left, Up, Right};
    if (direction >= Left && direction <= Down) {
        head(kCounterClockwise[direction]);
    }
}

void EnemyType2::originalMove() {
    engine::Random& random = engine::Random::shared();
    // One chance in 101 per frame. The draw comes first in the test, so a random number is used up
    // even during a turn.
    if (random.uniformInt(0, 100) == 0 && readyToMove) {
        readyToMove = false;
        float r = getRotation();
        if (turnLeft) {
            moveToLeft();
            r -= 90;
        } else {
            moveToRight();
            r += 90;
        }
        // Pause and rotation together last 1.5 s: w = 0.7 leaves 0.8 s for rotating. The velocity
        // has already changed but is not applied until the callback.
        const double w = random.uniformInt(50, 100) * 0.01;
        engine::Ref<engine::Sequence> turn =
            engine::Sequence::create({engine::DelayTime::create(w), engine::RotateTo::create(1.5 - w, r),
                                      engine::CallFunc::create([this] { readyToMove = true; })});
        turn->setTag(MoveActionTag);
        runAction(turn);
    }
    if (readyToMove) {
        setPosition(getPosition() + velocity);
    }
}
