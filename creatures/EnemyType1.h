#pragma once

#include "creatures/Enemy.h"

/// Hops 100 units at a time, turning up to 60° either way before each hop.
class EnemyType1 : public Enemy {
public:
    static engine::Ref<EnemyType1> create(const Structs::EnemyPackage& row) {
        return engine::createInitialized<EnemyType1>(row);
    }

    void originalMove() override;
    void setup() override;

protected:
    EnemyType1() = default;
    ~EnemyType1() override = default;
    using Enemy::init;
};
