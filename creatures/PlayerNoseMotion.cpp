/*
 * Animates the two nose holders, which pulse in place at a pace set by the body state and shoot
 * out for the nose attack. extendNose() replaces the pulse with an out, wait and back sequence and
 * enables the nose bodies for that time. While noseExtending is set, checkNoseAnimation() ignores
 * changes of state, and finishNoseExtension() catches up with them at the end.
 */
#include "core/GameManager.h"
#include "creatures/Player.h"
#include "creatures/PlayerNose.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationPlayer.h"

void Player::setNoseAnimation(engine::Node* holder, Enums::NoseAnimationType type) {
    // Two pulses on one holder would both drive its scale, so the old one goes first.
    holder->stopActionByTag(NosePulseTag);
    const bool calm = type == Enums::Calm;
    // A full pulse takes two of these times: 1 s when calm, 0.4 s when excited.
    const double d = calm ? 0.5 : 0.2;
    const float peak = calm ? 1.2f : 1.5f;
    engine::Ref<engine::RepeatForever> pulse = engine::RepeatForever::create(
        engine::Sequence::create({engine::EaseSineInOut::create(engine::ScaleTo::create(d, peak)),
                                  engine::EaseSineInOut::create(engine::ScaleTo::create(d, 1.0f))}));
    pulse->setTag(NosePulseTag);
    holder->runAction(pulse);
}

void Player::checkNoseAnimation(Enums::NoseAnimationType type) {
    // Returning here leaves noseAnimationType unchanged during an attack, so it keeps naming the
    // last pulse that was started.
    if (GameManager::getInstance()->noseExtending || type == noseAnimationType) {
        return;
    }
    setNoseAnimation(firstNoseHolder, type);
    setNoseAnimation(secondNoseHolder, type);
    noseAnimationType = type;
}

void Player::setNoseLevelScale(float unused, int n) {
    // The argument is evaluated first, which stores the noseScale that extendNose() then reads.
    extendNose(calcNoseRateOfScale(unused, n));
}

void Player::extendNose(float rate) {
    GameManager::getInstance()->noseExtending = true;
    // The nose reaches as far in the world whatever the body's size.
    const float off = rate * 100 / rateOfScale;
    struct Reach {
        engine::Node* holder;
        engine::Vec2 home;
        engine::Vec2 out;
    };
    const Reach reaches[] = {
        {firstNoseHolder, firstNosePosition, {firstNosePosition.x - off, firstNosePosition.y - off}},
        {secondNoseHolder, secondNosePosition, {secondNosePosition.x + off, secondNosePosition.y - off}},
    };
    for (const Reach& reach : reaches) {
        engine::Node* holder = reach.holder;
        // The pulse scales the same holder and would work against the ScaleTo steps below.
        holder->stopActionByTag(NosePulseTag);
        if (auto* effect = dynamic_cast<engine::AnimationPlayer*>(holder->getChildByTag(NoseEffectTag))) {
            effect->play("effect_nose/anime_1");
            effect->setOpacity(255);
        }
        if (auto* nose = dynamic_cast<PlayerNose*>(holder->getChildByTag(NoseTag))) {
            nose->setPlayerNoseBody(true);
        }
        // Both sequences have the same length and the second holder's is started last, so the
        // shared flag is cleared once, by that one.
        const bool last = holder == secondNoseHolder;
        engine::Ref<engine::Sequence> sequence =
            engine::Sequence::create({engine::Spawn::create({engine::ScaleTo::create(0.2, noseScale),
                                                             engine::MoveTo::create(0.2, reach.out)}),
                                      engine::DelayTime::create(1.0),
                                      engine::Spawn::create({engine::ScaleTo::create(0.2, 1.0f),
                                                             engine::MoveTo::create(0.2, reach.home)}),
                                      engine::CallFunc::create([this, holder, last] {
                                          if (last) {
                                              GameManager::getInstance()->noseExtending = false;
                                          }
                                          finishNoseExtension(holder);
                                      })});
        sequence->setTag(NoseExtendTag);
        holder->runAction(sequence);
    }
}

void Player::finishNoseExtension(engine::Node* holder) {
    // From here on the nose no longer eats; its body is enabled again by the next extendNose().
    if (auto* nose = dynamic_cast<PlayerNose*>(holder->getChildByTag(NoseTag))) {
        nose->setPlayerNoseBody(false);
    }
    if (auto* effect = dynamic_cast<engine::AnimationPlayer*>(holder->getChildByTag(NoseEffectTag))) {
        effect->stop();
        effect->setOpacity(0);
    }
    // The body state may have changed while the pulse was held back; the stored type follows it so
    // that the next change is not mistaken for no change.
    const Enums::NoseAnimationType type = noseTypeFor(bodyAnimationType);
    setNoseAnimation(holder, type);
    // The type is shared by both noses, so it is stored once, when the second one has its new
    // pulse too.
    if (holder == secondNoseHolder) {
        noseAnimationType = type;
    }
}
