/*
 * Orders the two bodies of a new contact by category, so one test serves whichever way round the
 * engine reports them.
 */
#include "creatures/ContactRule.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "creatures/Enemy.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"

bool ContactRule::onContactBegin(engine::PhysicsContact& contact) {
    engine::PhysicsBody* a = contact.getBodyA();
    engine::PhysicsBody* b = contact.getBodyB();
    if (!contact.getNodeA() || !contact.getNodeB() || !GameManager::getInstance()->playing) {
        return false;
    }
    // Lower category first; on a tie the second body counts as the lower one.
    engine::PhysicsBody* lower = a->getCategoryBitmask() < b->getCategoryBitmask() ? a : b;
    engine::PhysicsBody* higher = lower == a ? b : a;
    // The enemy is sought only in the lower body, so its category must stay numerically below the
    // nose's. eaten() ignores repeated contacts.
    if ((lower->getCategoryBitmask() & Common::ENEMY_BITMASK) != 0 &&
        (higher->getCategoryBitmask() & Common::PLAYER_NOSE_BITMASK) != 0) {
        if (auto* enemy = dynamic_cast<Enemy*>(lower->getNode())) {
            enemy->eaten();
        }
    }
    return true;
}
