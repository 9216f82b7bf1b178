#pragma once

#include "creatures/Enemy.h"

/// Walks straight lines and turns a right angle now and then, always the same way round.
class EnemyType2 : public Enemy {
public:
    enum Direction : int { Left = 0, Up = 1, Right = 2, Down = 3 };

    static engine::Ref<EnemyType2> create(const Structs::EnemyPackage& row) {
        return engine::createInitialized<EnemyType2>(row);
    }

    /// Turns clockwise.
    void moveToRight();
    /// Turns counter-clockwise.
    void moveToLeft();
    void originalMove() override;
    void setup() override;

    int getDirection() const { return direction; }
    engine::Vec2 getVelocity() const { return velocity; }
    bool isTurningLeft() const { return turnLeft; }
    /// Units per frame.
    float getStep() const { return step; }

protected:
    EnemyType2() = default;
    ~EnemyType2() override = default;
    bool init(const Structs::EnemyPackage& row);
    using Enemy::init;

private:
    void head(int newDirection);

    bool turnLeft = false;
    engine::Vec2 velocity;
    float step = 0;
    int direction = Left;
};
