/*
 * Decides which body animation the player shows and keeps the sweat effect, state label and nose
 * pulse in step with it. Requests go through setBodyAnimation(), which drops those that may not
 * interrupt the current state. Eating and being bitten end by themselves: a callback at the end of
 * their frames requests EatEnd or EatenEnd, after which walking and standing are accepted again.
 */
#include "core/Common.h"
#include "creatures/Player.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/text/Label.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

/// Frames "<format>" for first..last from the loaded sheets; the sprite gets back the frame it
/// showed before once the animation ends or is stopped.
engine::Ref<engine::Animate> frameAnimation(const char* format, int first, int last, double delaySeconds,
                                            std::uint32_t loops) {
    engine::Ref<engine::Animation> animation = engine::Animation::create();
    for (int i = first; i <= last; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, format, i);
        animation->addSpriteFrameWithName(name);
    }
    animation->setDelayPerUnit(delaySeconds);
    animation->setLoops(loops);
    animation->setRestoreOriginalFrame(true);
    return engine::Animate::create(animation);
}

const char* debugTextOf(Enums::PlayerAnimationType type) {
    switch (type) {
    case Enums::Stop:
        return "停止";
    case Enums::Move:
        return "移動";
    case Enums::Eat:
        return "食事中";
    case Enums::EatEnd:
        return "食事終了";
    case Enums::Eaten:
        return "食べられる開始";
    case Enums::EatenEnd:
        return "食べられる終了";
    case Enums::Laugh:
        return "にっこり開始";
    case Enums::LaughEnd:
        return "にっこり終了";
    default:
        // Null tells setBodyAnimation() to leave the label's text as it is.
        return nullptr;
    }
}

} // namespace

Enums::NoseAnimationType Player::noseTypeFor(int bodyType) {
    // Tests membership with one mask, which relies on each body state having a bit of its own.
    constexpr int kResting = Enums::Stop | Enums::EatEnd | Enums::EatenEnd | Enums::LaughEnd;
    return (bodyType & kResting) == 0 ? Enums::Excited : Enums::Calm;
}

void Player::setBodyAnimation(Enums::PlayerAnimationType type) {
    // Joystick steps request Move again and again; without this check each one would restart the
    // walk at its first frame.
    if (type == bodyAnimationType) {
        return;
    }
    // Stop and Move may not cut a meal short, and the next check also keeps Eat from replacing a
    // bite or a smile. The end states pass both checks, as they must, since they are what releases
    // the lock.
    if (bodyAnimationType == Enums::Eat && (type & (Enums::Stop | Enums::Move)) != 0) {
        return;
    }
    if ((bodyAnimationType == Enums::Eaten || bodyAnimationType == Enums::Laugh) &&
        (type & (Enums::Stop | Enums::Move | Enums::Eat)) != 0) {
        return;
    }
    // Removes the old frames together with the callback that follows them, so an interrupted meal
    // cannot report EatEnd later, during another state.
    stopActionByTag(BodyAnimationTag);
    setColdSweatAnimation(false);
    switch (type) {
    case Enums::Stop:
    case Enums::LaughEnd:
        setSpriteFrame("chara_0_1.png");
        break;
    case Enums::Move:
        startMoveAnimation();
        break;
    case Enums::Eat:
        startEatAnimation();
        break;
    case Enums::Eaten:
        startEatenAnimation();
        setColdSweatAnimation(true);
        break;
    case Enums::Laugh:
        setSpriteFrame("chara_laugh.png");
        break;
    // EatEnd and EatenEnd come here and choose no picture, because the finished animation has put
    // the earlier frame back.
    default:
        break;
    }
    if (const char* text = debugTextOf(type)) {
        stateLabel->setString(text);
    }
    bodyAnimationType = type;
    checkNoseAnimation(noseTypeFor(type));
}

void Player::startMoveAnimation() {
    // The loop count is the largest 32-bit value; at 0.25 s a loop the walk in practice runs until
    // another state stops it by tag.
    if (engine::Ref<engine::Animate> walk = frameAnimation("chara_move_%d.png", 0, 4, 0.05, 4294967295u)) {
        walk->setTag(BodyAnimationTag);
        runAction(walk);
    }
}

void Player::startEatAnimation() {
    // Three loops of 29 frames at 0.03 s last 2.61 s.
    engine::Ref<engine::Animate> eat = frameAnimation("chara_0_%d.png", 1, 29, 0.03, 3);
    if (!eat) {
        return;
    }
    engine::Ref<engine::Sequence> sequence = engine::Sequence::create(
        {eat, engine::CallFunc::create([this] { setBodyAnimation(Enums::EatEnd); })});
    sequence->setTag(BodyAnimationTag);
    runAction(sequence);
}

void Player::startEatenAnimation() {
    // One loop takes 9 × 0.05 = 0.45 s. Rounding down keeps the animation within the invincible
    // time: 2 s would give 4 loops, or 1.8 s.
    const auto loops = static_cast<std::uint32_t>(std::floor(Common::playerIvincibleTime / 0.45));
    engine::Ref<engine::Animate> damage = frameAnimation("chara_0_dam_%d.png", 1, 9, 0.05, loops);
    if (!damage) {
        return;
    }
    engine::Ref<engine::Sequence> sequence = engine::Sequence::create(
        {damage, engine::CallFunc::create([this] { setBodyAnimation(Enums::EatenEnd); })});
    sequence->setTag(BodyAnimationTag);
    runAction(sequence);
}

void Player::setColdSweatAnimation(bool on) {
    coldSweatSprite->setVisible(on);
    if (!on) {
        // Stopping everything is fine here, as the repeating sweat is the one action this class
        // runs on that sprite.
        coldSweatSprite->stopAllActions();
        return;
    }
    if (engine::Ref<engine::Animate> sweat = frameAnimation("chara_0_ef_%d.png", 1, 18, 0.05, 1)) {
        coldSweatSprite->runAction(engine::RepeatForever::create(sweat));
    }
}
