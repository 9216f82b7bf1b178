#pragma once

#include "creatures/Enemy.h"

/// Wanders in steps (turn, speed up, cruise, brake) and chases the player once it comes close.
class EnemyType3 : public Enemy {
public:
    enum Phase : int { Choose = 0, Cruise = 1, Brake = 2 };

    static engine::Ref<EnemyType3> create(const Structs::EnemyPackage& row) {
        return engine::createInitialized<EnemyType3>(row);
    }

    void chasePlayer();
    void randomMove();
    void originalMove() override;
    void setup() override;

    bool isChasing() const { return notChasing == 0; }
    bool isLockedOn() const { return lockedOn; }
    int getPhase() const { return phase; }
    float getCurrentSpeed() const { return currentSpeed; }
    /// Units per frame.
    float getMaxStep() const { return maxStep; }
    /// Degrees; the enemy moves towards heading + 180.
    float getHeading() const { return heading; }

protected:
    EnemyType3() = default;
    ~EnemyType3() override = default;
    bool init(const Structs::EnemyPackage& row);
    using Enemy::init;

private:
    void moveOn();

    float heading = 0;
    float headingRadians = 0;
    float maxStep = 0;
    float currentSpeed = 0;
    bool lockedOn = false;
    int notChasing = 1;
    int phase = Choose;
};
