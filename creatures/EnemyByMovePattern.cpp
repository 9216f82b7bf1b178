/*
 * Picks the enemy class for a row's movement pattern; zero, negative and unknown values fall
 * through to the last class instead of failing.
 */
#include "creatures/EnemyByMovePattern.h"

#include "creatures/EnemyType1.h"
#include "creatures/EnemyType2.h"
#include "creatures/EnemyType3.h"
#include "creatures/EnemyType4.h"

engine::Ref<Enemy> createEnemyByMovePattern(const Structs::EnemyPackage& row) {
    switch (row.move_pattern) {
    case 1:
        return EnemyType1::create(row);
    case 2:
        return EnemyType2::create(row);
    case 3:
        return EnemyType3::create(row);
    default:
        return EnemyType4::create(row);
    }
}
