/*
 * Builds the player's sprite tree and handles its size, movement and reactions to meals, bites and
 * combos. Upgrade levels are turned into rates through one table, and the scale that results is
 * the source of the radius published to the game manager. Meals change the scale through a tagged
 * action, which a bite or a level raise may have to stop before setting the scale directly.
 * Joystick steps are not clamped when they are made; update() first pulls the player back into the
 * area and then publishes the position.
 */
#include "creatures/Player.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "creatures/PlayerNose.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

struct RateRow {
    int k;
    float rate;
    float noseScale;
};

// The first row with 5n + k below the upgrade level applies; below every row, the last.
constexpr std::array<RateRow, 15> kRateRows{{{49, 1.5f, 3.5f},
                                             {44, 1.25f, 3.3f},
                                             {39, 1.0f, 3.2f},
                                             {34, 0.95f, 3.0f},
                                             {29, 0.9f, 2.8f},
                                             {24, 0.85f, 2.6f},
                                             {19, 0.8f, 2.4f},
                                             {14, 0.75f, 2.2f},
                                             {9, 0.7f, 2.0f},
                                             {6, 0.6f, 1.8f},
                                             {5, 0.55f, 1.6f},
                                             {4, 0.5f, 1.4f},
                                             {3, 0.45f, 1.3f},
                                             {2, 0.4f, 1.2f},
                                             {1, 0.35f, 1.1f}}};
constexpr RateRow kLowestRate{0, 0.3f, 1.0f};

// For level 12 and n = 1 the rows down to k = 9 fail (5 + 9 = 14), and k = 6 gives 11, which is
// below 12, so the rate is 0.6 and the nose scale 1.8. Levels up to 5n + 1 get the lowest rate.
RateRow rateRowFor(int level, int n) {
    for (const RateRow& row : kRateRows) {
        if (5 * n + row.k < level) {
            return row;
        }
    }
    return kLowestRate;
}

} // namespace

bool Player::init() {
    // The frame is set by hand: the initialisers of the sprite call init() again.
    if (!Sprite::init() || !setSpriteFrame("chara_0_1.png")) {
        return false;
    }
    const engine::Size size = getContentSize();
    constexpr engine::Color4B kRed{255, 0, 0, 255};

    engine::Ref<engine::Label> state =
        engine::Label::createWithSystemFont("停止", Common::standardFontName, 50);
    state->setPosition(size.width * 0.5f, -50);
    state->setTextColor(kRed);
    state->setVisible(false);
    addChild(state);
    stateLabel = state;

    engine::Ref<engine::Label> radius = engine::Label::createWithSystemFont("", Common::standardFontName, 50);
    radius->setPosition(size.width * 0.5f, size.height + 10);
    radius->setTextColor(kRed);
    radius->setVisible(false);
    addChild(radius);
    radiusLabel = radius;

    firstNoseHolder = makeNoseHolder(firstNosePosition, 220);
    secondNoseHolder = makeNoseHolder(secondNosePosition, 160);
    if (!firstNoseHolder || !secondNoseHolder) {
        return false;
    }

    engine::Ref<engine::Sprite> sweat = engine::Sprite::createWithSpriteFrameName("chara_0_ef_1.png");
    if (!sweat) {
        return false;
    }
    sweat->setPosition(size.width * 0.5f, 2 * size.height / 3);
    sweat->setVisible(false);
    addChild(sweat);
    coldSweatSprite = sweat;

    setScale(0.1f);
    // Must come after the labels, nose holders and sweat sprite exist, since setBodyAnimation()
    // uses the state label and the sweat sprite without checking them.
    setBodyAnimation(Enums::Stop);
    scheduleUpdate();
    return true;
}

// Returns null before anything is added to the player if the nose cannot be created. The picture
// with its body and the effect hang under one holder, so moving or scaling the holder carries them
// together, and later code finds them by tag.
engine::Node* Player::makeNoseHolder(engine::Vec2 position, float effectRotation) {
    engine::Ref<PlayerNose> nose = PlayerNose::create();
    if (!nose) {
        return nullptr;
    }
    engine::Ref<engine::Node> holder = engine::Node::create();
    holder->setContentSize(noseHolderSize);
    holder->setPosition(position);
    addChild(holder);
    // The pulse is started directly because noseAnimationType already begins as Calm, and
    // checkNoseAnimation() would see no change and start nothing.
    setNoseAnimation(holder, Enums::Calm);
    // The effect is decoration: a missing animation file leaves the nose without it.
    if (engine::Ref<engine::AnimationPlayer> effect = engine::AnimationPlayer::create("effect_nose")) {
        effect->setPosition(0, 0);
        effect->setRotation(effectRotation);
        holder->addChild(effect, 0, NoseEffectTag);
    }
    nose->setPosition(0, 0);
    holder->addChild(nose, 0, NoseTag);
    return holder;
}

float Player::calcRateOfScale(float, int n) {
    // Stored as well as returned, because extendNose() later divides by it.
    rateOfScale = rateRowFor(UDManager::shareUDManager()->bodySizeLevel, n).rate;
    return rateOfScale;
}

float Player::calcNoseRateOfScale(float, int n) {
    const RateRow row = rateRowFor(UDManager::shareUDManager()->specialAttackLevel, n);
    noseScale = row.noseScale;
    return row.rate;
}

void Player::setLevelScale(float x, int n) {
    const float least = x * calcRateOfScale(x, n);
    if (getScale() < least) {
        // With x = 0.5 and a rate of 0.6 the least scale is 0.3. A growth heading for 0.25 is
        // stopped, while one heading for 0.35 may run on.
        if (growthTarget < least) {
            stopActionByTag(GrowthTag); // it would pull the scale back down
        }
        setScale(least);
    }
    GameManager* gm = GameManager::getInstance();
    // Published at once, so that readers need not wait for the next update(), which publishes
    // nothing while no game is being played.
    gm->playerRadius = getScale() * Common::PlayerBaseRadius;
    gm->playerScale = getScale();
}

// The centre is kept one radius away from each edge: with an area from 0 to 640 and a radius of
// 20, x stays between 20 and 620. If the area is narrower than the circle, the later min wins and
// the circle keeps to the right and top edges.
void Player::move() {
    const engine::Rect area = GameManager::getInstance()->enemyMovableRect;
    const float r = Common::PlayerBaseRadius * getScale();
    setPositionX(std::max(getPositionX(), area.origin.x + r));
    setPositionX(std::min(getPositionX(), area.origin.x + area.size.width - r));
    setPositionY(std::max(getPositionY(), area.origin.y + r));
    setPositionY(std::min(getPositionY(), area.origin.y + area.size.height - r));
}

void Player::update(float) {
    if (!GameManager::getInstance()->playing) {
        return;
    }
    move();
    publishToGameManager();
}

void Player::publishToGameManager() {
    GameManager* gm = GameManager::getInstance();
    gm->playerPosition = getPosition();
    gm->playerRadius = getScale() * Common::PlayerBaseRadius;
    gm->playerScale = getScale();
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(gm->playerRadius));
    radiusLabel->setString(text);
}

void Player::moveWithTouchPanel(float angle) {
    const double s = GameManager::getInstance()->moveSpeed;
    const auto dx = static_cast<float>(s * std::cos(static_cast<double>(angle)));
    const auto dy = static_cast<float>(s * std::sin(static_cast<double>(angle)));
    const double deg = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / M_PI;
    // Rotation counts clockwise while the angle counts counter-clockwise, hence the minus sign.
    // The 100 is the picture's own offset: a step towards +x gives −100, a step towards +y gives
    // −190.
    setRotation(static_cast<float>(-deg - 100));
    setPosition(getPositionX() + dx, getPositionY() + dy);
    setBodyAnimation(Enums::Move);
}

void Player::stop() {
    setBodyAnimation(Enums::Stop);
}

void Player::startPlayerEatEnemy(float enemyScaling) {
    setBodyAnimation(Enums::Eat);
    GameManager* gm = GameManager::getInstance();
    // During a stage change the eating animation still plays, but the scale is left alone.
    if (gm->stageChanging) {
        return;
    }
    // Halves with each stage: stage 3 gives 0.25, so a meal adds a quarter as much and the upper
    // limit is four times as high.
    const auto f = static_cast<float>(std::pow(0.5, gm->stageNumber - 1));
    const float maxScale = Common::PlayerMaxScale / f;
    // A meal during the growth of the last one grows on from where that growth was going, so
    // quick meals add up instead of the newer growth starting from a half-grown scale.
    const float from = getActionByTag(GrowthTag) ? std::max(getScale(), growthTarget) : getScale();
    // If the scale is on its way from 0.20 to 0.24 and the next meal is worth 0.03, the new target
    // is 0.27. The running action has to be looked up before it is stopped, or the unfinished part
    // would be lost.
    growthTarget = std::min(from + enemyScaling * f * gm->playerGrowthRate, maxScale);
    stopActionByTag(GrowthTag);
    engine::Ref<engine::Action> grow = engine::EaseSineIn::create(engine::ScaleTo::create(0.3, growthTarget));
    grow->setTag(GrowthTag);
    runAction(grow);
}

void Player::startEnemyEatPlayer() {
    setBodyAnimation(Enums::Eaten);
    GameManager* gm = GameManager::getInstance();
    if (gm->playerInvincible || gm->stageChanging) {
        return;
    }
    // Set before anything else changes, so a further bite during this time neither shrinks the
    // player again nor starts a second timer.
    gm->playerInvincible = true;
    // A growth still running would undo the shrink.
    stopActionByTag(GrowthTag);
    const auto f = static_cast<float>(std::pow(0.5, gm->stageNumber - 1));
    const float minScale = Common::PlayerMiniScale / f;
    setScale(std::max(getScale() * Common::PlayerEatenScaleRate, minScale));
    // This sequence has no tag, so stopping the growth or the body animation by tag does not
    // address it.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(Common::playerIvincibleTime),
         engine::CallFunc::create([] { GameManager::getInstance()->playerInvincible = false; })}));
}

void Player::startLaugh() {
    setBodyAnimation(Enums::Laugh);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(Common::playerLaughTime), engine::CallFunc::create([this] {
             // A bite may have replaced the smile during the delay, and its animation must not be
             // cut short by LaughEnd.
             if (bodyAnimationType == Enums::Laugh) {
                 setBodyAnimation(Enums::LaughEnd);
             }
         })}));
}
