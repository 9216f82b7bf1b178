/*
 * Starts the special attacks. The small light and the time stop each raise a flag on the shared
 * GameManager, and a timed action on a node lowers it again, so the attack lasts as long as that
 * action runs. The nose attack keeps no flag here and passes its size straight to the player.
 */
#include "core/Common.h"
#include "core/GameManager.h"
#include "creatures/Player.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Sprite.h"
#include "play/Deathblow.h"
#include "play/MainGameLayer.h"

#include <cmath>

void MainGameLayer::attackSmallLight() {
    GameManager* gm = GameManager::getInstance();
    gm->smallLightActive = true;
    gm->setSmallLightRadius();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(Common::smallLightDuration),
         engine::CallFunc::create([] { GameManager::getInstance()->smallLightActive = false; })}));
    deathblow->createEffect();
}

void MainGameLayer::attackStopTime() {
    GameManager* gm = GameManager::getInstance();
    gm->stopTimeActive = true;
    engine::Ref<engine::Sprite> veil = engine::Sprite::create("backgroundImage.png");
    if (!veil) {
        veil = engine::Sprite::create(); // the freeze works without its picture
    }
    // The veil hangs in the object layer, which halves with every stage, so its scale doubles per
    // stage to make up for that: stageNumber 1 gives 2^16 = 65536.
    veil->setScale(static_cast<float>(std::pow(2.0, gm->stageNumber + 15)));
    veil->setOpacity(0);
    veil->setPosition(320, Common::gameScreenHeight * 0.5f);
    objectLayer->addChild(veil, 1);
    stopTimeVeil = veil.get();
    // The two 0.3 s fades are taken out of the wait, so the freeze lasts pauseDuration in all.
    veil->runAction(engine::Sequence::create({engine::FadeIn::create(0.3),
                                              engine::DelayTime::create(Common::pauseDuration - 0.6),
                                              engine::FadeOut::create(0.3), engine::CallFunc::create([this] {
                                                  GameManager::getInstance()->stopTimeActive = false;
                                                  stopTimeVeil = nullptr;
                                              })}));
}

void MainGameLayer::attackNose() {
    // The inverse of the layer's scale cancels the zoom: at scale 0.25 the nose gets 4.
    player->setNoseLevelScale(1.0f / objectLayer->getScale(),
                              GameManager::getSumSkipStageCount() + stageCount);
}
