/*
 * Fills a stage with enemies and connects them, the contacts and the stage-change event to the
 * play field. createEnemy() turns the pattern rows of the current stage into enemies, whose
 * callbacks drive the combo, the player's reactions and the penalty. The stage-change event leads,
 * after a short delay, to the next stage and so back to createEnemy(). The reset methods install
 * the listeners, and removeEventListeners() takes them off for good at game over.
 */
#include "core/Common.h"
#include "core/GameManager.h"
#include "creatures/ContactRule.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyByMovePattern.h"
#include "creatures/Player.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/SceneController.h"
#include "play/MainGameLayer.h"
#include "play/TouchPanel.h"
#include "sound/SoundManager.h"

namespace {

/// Pattern keys run 1 … 30 and then start again; the created enemies keep the real stage.
constexpr int kPatternStages = 30;

// Walks the whole subtree, since removing the listeners of a node is done here for one target at a
// time.
void removeListenersOfTree(engine::EventDispatcher& dispatcher, engine::Node* node) {
    dispatcher.removeEventListenersForTarget(node);
    for (const engine::Ref<engine::Node>& child : node->getChildren()) {
        removeListenersOfTree(dispatcher, child);
    }
}

} // namespace

void MainGameLayer::createEnemy() {
    GameManager* gm = GameManager::getInstance();
    // stageCount starts at 0 while keys start at 1. Stage count 28 gives key 29; 29 gives 30 % 30
    // = 0, which becomes 30; 30 gives key 1 again.
    int key = (stageCount + 1) % kPatternStages;
    if (key == 0) {
        key = kPatternStages;
    }
    double total = 0;
    // A key without rows yields an empty range: no enemies appear and the total stays 0.
    auto [first, last] = gm->enemyPackages.equal_range(key);
    for (auto it = first; it != last; ++it) {
        for (int i = 0; i < it->second.enemy_Appear; ++i) {
            // A copy, because the stage number is overwritten below and the shared table must keep
            // its own for the next round of stages.
            Structs::EnemyPackage row = it->second;
            row.stage_number = stageCount + 1;
            engine::Ref<Enemy> enemy = createEnemyByMovePattern(row);
            if (!enemy) {
                continue;
            }
            installEnemyCallbacks(enemy);
            objectLayer->addChild(enemy, 2);
            // Only enemies that were really created count towards the stage's release score.
            total += enemy->getScore();
        }
    }
    gm->calculateStageReleaseScore(total);
}

void MainGameLayer::installEnemyCallbacks(Enemy* enemy) {
    // The enemies are this layer's descendants, so the layer outlives every call.
    enemy->setEatenCallback([this](Enemy* eaten) {
        GameManager* gm = GameManager::getInstance();
        player->startPlayerEatEnemy(static_cast<float>(eaten->getScaling()));
        gm->enemyDeadCountUp(eaten->getRow());
        // The last argument tells whether the enemy belongs to the current stage or is left over
        // from an earlier one.
        SoundManager::getInstance()->PlaySE(SoundManager::DeadEnemySE, SEType::EnemyDead,
                                            eaten->getRow().stage_number == gm->stageNumber);
        // Lifts the eaten enemy above the others, which are added at 2; being absorbed puts it
        // back to 2.
        eaten->setLocalZOrder(4);
        updateComboCount();
    });
    enemy->setEatsPlayerCallback([this](Enemy*) {
        // An invincible player is spared only the sound and the shake in imposePenalty(); the two
        // calls after it run in either case.
        imposePenalty();
        player->startEnemyEatPlayer();
        stopComboCount();
    });
    enemy->setAbsorbedCallback([this](Enemy* absorbed) {
        absorbed->setLocalZOrder(2);
        if (startZorpImageAnimationCallback) {
            startZorpImageAnimationCallback();
        }
    });
}

void MainGameLayer::resetContactListner() {
    engine::EventDispatcher& dispatcher = engine::SceneController::shared().getEventDispatcher();
    // With the old listener still registered, each contact would be handled twice.
    if (contactListener) {
        dispatcher.removeEventListener(contactListener);
    }
    contactListener = engine::EventListenerPhysicsContact::create();
    contactListener->onContactBegin = [](engine::PhysicsContact& contact) {
        return ContactRule::onContactBegin(contact);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(contactListener, this);
}

void MainGameLayer::removeEventListeners() {
    engine::EventDispatcher& dispatcher = engine::SceneController::shared().getEventDispatcher();
    // This listener has a fixed priority and belongs to no node, so the walk over the tree below
    // would not find it.
    if (changeStageListener) {
        dispatcher.removeEventListener(changeStageListener);
        changeStageListener = nullptr;
    }
    if (contactListener) {
        dispatcher.removeEventListener(contactListener);
        contactListener = nullptr;
    }
    removeListenersOfTree(dispatcher, this);
}

void MainGameLayer::resetCustomEventLiaster() {
    engine::EventDispatcher& dispatcher = engine::SceneController::shared().getEventDispatcher();
    // Removal goes by the event's name, so it needs no listener held from before.
    dispatcher.removeCustomEventListeners(Common::ChangeStageEventKey);
    changeStageListener =
        engine::EventListenerCustom::create(Common::ChangeStageEventKey, [this](engine::EventCustom*) {
            // The delay is an action of this layer, so the event handler returns at once and game
            // over may begin in between; chanegeStage() checks for that.
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.2), engine::CallFunc::create([this] { chanegeStage(); })}));
        });
    dispatcher.addEventListenerWithFixedPriority(changeStageListener, 1);
    touchPanel->resetTouchEvenet();
}
