/*
 * Shows the first frame of an enemy kind and loops its flip animation on request, stopping the
 * tagged one first so that two never run together.
 */
#include "menus/DetailEnemy.h"

#include "core/GameManager.h"
#include "menus/EnemyFrameName.h"

bool DetailEnemy::init(int kind) {
    kindNumber = kind;
    return initWithSpriteFrameName(enemyFirstFrameName(kind));
}

void DetailEnemy::setFlipAnimation(bool on) {
    stopActionByTag(BodyAnimationTag);
    if (!on) {
        return;
    }
    if (engine::Ref<engine::RepeatForever> flip =
            GameManager::getInstance()->createEnemyFlipAnimation(kindNumber)) {
        flip->setTag(BodyAnimationTag);
        runAction(flip);
    }
}
