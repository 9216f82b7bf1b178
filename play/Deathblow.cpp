/*
 * Shows the light effect in two steps on one animation player: the start animation at once, the
 * end animation after a delay, and then the player leaves the tree.
 */
#include "play/Deathblow.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/anim/AnimationPlayer.h"

void Deathblow::createEffect() {
    // A radius of 130 gives scale 0.5, half the circle drawn at scale 1.
    const float s = GameManager::getInstance()->smallLightRadius / EffectBaseRadius;
    engine::Ref<engine::AnimationPlayer> light = engine::AnimationPlayer::create(EffectDataName);
    if (!light) {
        return;
    }
    light->play(EffectStartAnimation, 1);
    light->setPosition(0, 0);
    light->setScale(s);
    addChild(light);
    // Only the end animation removes the light, and it starts in this call-back: the pointer holds.
    engine::AnimationPlayer* player = light.get();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(Common::smallLightDuration), engine::CallFunc::create([player] {
             // Set only now, so that the end of the start animation does not already remove the
             // light.
             player->setEndCallback(
                 [](engine::AnimationPlayer* p, const std::string&) { p->removeFromParent(); });
             player->play(EffectEndAnimation, 1);
         })}));
}
