/*
 * Decides once per step whether the enemy stands still, chases or wanders, from the player's
 * invincibility and distance. Wandering is a small state machine: the phase stays Choose while a
 * timed turn action runs, the action's last callback opens Cruise, and a random draw starts Brake,
 * which leads back to Choose. readyToMove is cleared for the length of the turn, so code that
 * cancels the action must see to it that the flag is set again before the next wander.
 */
#include "creatures/EnemyType3.h"

#include "core/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

#include <cmath>

namespace {
constexpr float kDegreesToRadians = static_cast<float>(M_PI) / 180.0f;
constexpr float kAcceleration = 0.01f; ///< units per frame, per frame
} // namespace

bool EnemyType3::init(const Structs::EnemyPackage& package) {
    if (!Enemy::init(package)) {
        return false;
    }
    Structs::EnemyPackage& row = rowForPattern();
    const float f = stageFactor();
    row.speed *= 0.4f;
    // In stage 3 the factor is 0.25, so a row speed of 100 becomes 40 above and then 40 / 0.25 ×
    // 0.01 = 1.6 units per frame.
    maxStep = row.speed / f * 0.01f;
    row.chase_distance = row.chase_distance / f;
    return true;
}

void EnemyType3::setup() {
    Enemy::setup();
    readyToMove = true;
    currentSpeed = 0;
    phase = Choose;
    originalMove();
}

void EnemyType3::originalMove() {
    GameManager* gm = GameManager::getInstance();
    if (gm->playerInvincible) {
        // Stands completely still while the player cannot be bitten: a wander turn under way is
        // dropped, and the next wander step is chosen afresh afterwards.
        stopAllActionsByTag(MoveActionTag);
        // The cancelled turn can no longer run its callback; with the flag left false, Choose
        // would return on every later frame.
        readyToMove = true;
        return;
    }
    if (gm->playerPosition.distance(getPosition()) <= getRow().chase_distance && getOpacity() == 255) {
        chasePlayer();
        return;
    }
    // Coming out of a chase, the wander starts from rest with a new heading.
    if (notChasing == 0) {
        readyToMove = true;
        currentSpeed = 0;
        phase = Choose;
    }
    lockedOn = false;
    notChasing = 1;
    randomMove();
}

void EnemyType3::chasePlayer() {
    if (notChasing != 0) {
        // The wander turn under way would fight the chase's own turning, and end it on a wander step.
        stopAllActionsByTag(MoveActionTag);
    }
    notChasing = 0;
    const engine::Vec2 away = getPosition() - GameManager::getInstance()->playerPosition;
    const float deg = std::atan2(away.y, away.x) / kDegreesToRadians;
    const float towards = (deg + 180) * kDegreesToRadians;
    setPosition(getPosition() + engine::Vec2(std::cos(towards), std::sin(towards)) * maxStep);
    // Facing the player needs rotation −deg; until within 2° it turns 3° a frame, always clockwise.
    const int misalignment = static_cast<int>(std::floor(std::fabs(getRotation() + deg))) % 360;
    // With rotation 0 and deg 90 the sum is 90; ninety steps of 3° bring it to 360, remainder 0,
    // and the lock closes. From then on the rotation follows the player directly until wandering
    // clears the lock.
    if (misalignment <= 2) {
        lockedOn = true;
    }
    setRotation(lockedOn ? -deg : getRotation() + 3);
}

void EnemyType3::randomMove() {
    engine::Random& random = engine::Random::shared();
    if (random.uniformInt(0, 300) == 0 && readyToMove) {
        phase = Brake;
    }
    switch (phase) {
    case Choose: {
        if (!readyToMove) {
            return;
        }
        readyToMove = false;
        currentSpeed = 0;
        heading = heading - 60 + static_cast<float>(random.uniformInt(0, 120));
        // A heading of 30 moves the enemy towards 210° and turns the picture to −30, the same
        // relation the chase uses.
        headingRadians = (heading + 180) * kDegreesToRadians;
        const double w = random.uniformInt(50, 100) * 0.01;
        const double turnSeconds = random.uniformInt(10, 30) * 0.1;
        engine::Ref<engine::Sequence> turn = engine::Sequence::create(
            {engine::DelayTime::create(w), engine::RotateTo::create(turnSeconds, -heading),
             engine::CallFunc::create([this] {
                 readyToMove = true;
                 phase = Cruise;
             })});
        turn->setTag(MoveActionTag);
        runAction(turn);
        return;
    }
    case Cruise:
        // The last increment may pass maxStep by less than 0.01; the next frame sets it back.
        currentSpeed = currentSpeed < maxStep ? currentSpeed + kAcceleration : maxStep;
        moveOn();
        return;
    default:
        currentSpeed -= kAcceleration;
        if (currentSpeed < 0) {
            currentSpeed = 0;
            phase = Choose;
        }
        moveOn();
        return;
    }
}

void EnemyType3::moveOn() {
    setPosition(getPosition() +
                engine::Vec2(std::cos(headingRadians), std::sin(headingRadians)) * currentSpeed);
}
