#pragma once

#include "creatures/Enemy.h"

/// Drifts in a straight line and now and then takes a new random heading.
class EnemyType4 : public Enemy {
public:
    static engine::Ref<EnemyType4> create(const Structs::EnemyPackage& row) {
        return engine::createInitialized<EnemyType4>(row);
    }

    void resetMoveAnimation();
    void originalMove() override;

    /// Degrees, counter-clockwise from +x.
    float getHeading() const { return heading; }
    /// Units per frame.
    float getStep() const { return step; }

protected:
    EnemyType4() = default;
    ~EnemyType4() override = default;
    bool init(const Structs::EnemyPackage& row);
    using Enemy::init;

private:
    float heading = 0;
    float step = 0;
};
