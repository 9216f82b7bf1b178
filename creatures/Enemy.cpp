/*
 * Turns one row of the pattern table into an enemy that roams, can be shrunk, and eats the player
 * or is eaten. Each update moves it first; while it still roams, it then respawns if out of
 * bounds, reacts to the small light and, once fully opaque, is tested against the player. Being
 * eaten changes absorbState, which sends move() down the absorption path instead. Size, radius,
 * bounds and fade all derive from row.scaling, so that is set before them.
 */
#include "creatures/Enemy.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "creatures/PhysicsObject.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/Label.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

/// The fade-in, stopped when a respawn starts a new one.
constexpr int kFadeInTag = 3;
/// The radius factor is the single-precision 0.9, widened.
const double kRadiusFactor = static_cast<double>(0.9f);

std::string firstFrameName(int kind) {
    char name[32];
    std::snprintf(name, sizeof name, "enemy_%d_0.png", kind);
    return name;
}

} // namespace

bool Enemy::init(const Structs::EnemyPackage& package) {
    if (!Sprite::init()) {
        return false;
    }
    setName(Common::EnemyName);
    row = package;
    if (!engine::SpriteFrameCache::shared().hasSpriteFrame(firstFrameName(row.design_pattern))) {
        return false; // a kind without a picture cannot be seen, eaten or fled from
    }
    // Sets the first frame before anything reads getContentSize(): the movable rectangle and the
    // label position depend on it.
    setFlipAnimation();

    engine::Random& random = engine::Random::shared();
    // The size is drawn in whole hundredths: a row from 0.5 to 0.75 draws between 50 and 75. The
    // score takes this size, not the stage-scaled one.
    const int low = static_cast<int>(std::floor(row.enemy_size_min * 100));
    const int high = static_cast<int>(std::floor(row.enemy_size_max * 100));
    const double size = random.uniformInt(low, high) * 0.01;
    row.scaling = adjustScaling(size);
    setScale(static_cast<float>(row.scaling));
    calculateScore(static_cast<float>(size));
    setEnemyPoint();
    scheduleUpdate();
    setPhysicsBody(PhysicsObject::createEnemyBody());
    showEnemy();
    updateMobableRect();

    char stage[16];
    std::snprintf(stage, sizeof stage, "%d", row.stage_number);
    engine::Ref<engine::Label> label =
        engine::Label::createWithSystemFont(stage, Common::standardFontName, 50);
    label->setPosition(getContentSize().width * 0.5f, getContentSize().height + 10);
    label->setTextColor({0, 0, 0, 255});
    label->setVisible(false);
    addChild(label);
    debugLabel = label;
    return true;
}

float Enemy::stageFactor() {
    return static_cast<float>(std::pow(0.5, GameManager::getInstance()->stageNumber - 1));
}

void Enemy::setFlipAnimation() {
    setSpriteFrame(firstFrameName(row.design_pattern));
    if (engine::Ref<engine::RepeatForever> flip =
            GameManager::getInstance()->createEnemyFlipAnimation(row.design_pattern)) {
        runAction(flip);
    }
}

// Doubles with each stage: size 0.5 in stage 3 gives 0.5 × 4 = 2.
double Enemy::adjustScaling(double size) const {
    return size * std::pow(2.0, row.stage_number - 1);
}

// Raises the table's base for absolute stage n to the power n, then multiplies by the size: base 3
// at n = 2 with size 0.5 gives 4.5. Past entry 44 the power is n^10 instead.
double Enemy::calculateScore(float size) {
    const int n = row.stage_number + GameManager::getSumSkipStageCount();
    const std::vector<double>& table = Common::BaseScoreTable;
    double power = 0;
    bool fromTable = false;
    if (n >= 1 && n <= 44 && static_cast<std::size_t>(n) <= table.size()) {
        power = std::pow(static_cast<float>(table[static_cast<std::size_t>(n - 1)]), static_cast<float>(n));
        fromTable = std::isfinite(power);
    }
    // A missing entry, or a power beyond single precision, takes the rule of the late stages: an
    // infinite score would be banked into the saved points for ever.
    if (!fromTable) {
        power = std::pow(static_cast<double>(n), 10.0);
    }
    row.score = power * size;
    return row.score;
}

bool Enemy::isKeptCertainDistance(engine::Vec2 screenPoint) const {
    return screenPoint.distance(GameManager::getInstance()->playerWorldPosition) <= 150;
}

// Draws screen points until one lies more than 150 from the player. That circle is 300 across and
// cannot cover the 640 width, so a free point exists. Only then is the point converted for the
// row's stage.
void Enemy::setEnemyPoint() {
    engine::Random& random = engine::Random::shared();
    const int height = static_cast<int>(Common::gameScreenHeight);
    engine::Vec2 point;
    do {
        // One draw per statement: the order of a call's arguments is up to the compiler, and a seeded
        // game must not be.
        const auto y = static_cast<float>(random.uniformInt(0, height));
        const auto x = static_cast<float>(random.uniformInt(0, 640));
        point = engine::Vec2(x, y);
    } while (isKeptCertainDistance(point));
    setPosition(GameManager::getInstance()->adjustPosition(point, row.stage_number));
}

// Follows row.scaling, not the displayed scale, so a hit by the small light counts at once while
// the picture is still shrinking.
double Enemy::getEnemyRadius() const {
    return Common::EnemyBaseRadius * row.scaling * kRadiusFactor;
}

void Enemy::showEnemy() {
    const double playerRadius = GameManager::getInstance()->playerRadius;
    // Right after a reset the player has no radius yet: the quick fade of a small enemy then.
    const double ratio = playerRadius > 0 ? 100 * row.scaling * kRadiusFactor / playerRadius : 1;
    // Larger enemies fade in more slowly: scaling 1 against a player radius of 45 gives ratio 2
    // and a fade of 1 second.
    stopActionByTag(kFadeInTag);
    setOpacity(0);
    engine::Ref<engine::FadeIn> fade = engine::FadeIn::create(ratio <= 1 ? 0.1 : ratio * 0.5);
    fade->setTag(kFadeInTag);
    runAction(fade);
}

// The screen's corners in the current stage, widened on each side by half the scaled picture. It
// is cached, so a stage change needs a new call.
void Enemy::updateMobableRect() {
    GameManager* gm = GameManager::getInstance();
    const engine::Vec2 a = gm->adjustPosition({0, 0}, gm->stageNumber);
    const engine::Vec2 b = gm->adjustPosition({640, Common::gameScreenHeight}, gm->stageNumber);
    const auto scaling = static_cast<float>(row.scaling);
    const engine::Size size = getContentSize();
    movableRect = engine::Rect(a.x - size.width * 0.5f * scaling, a.y - size.height * 0.5f * scaling,
                               b.x - a.x + size.width * scaling, b.y - a.y + size.height * scaling);
}

void Enemy::update(float) {
    GameManager* gm = GameManager::getInstance();
    if (!gm->playing) {
        return;
    }
    move();
    // An enemy being absorbed must not reach setup() below, which would set it back to Roaming.
    if (absorbState != Roaming) {
        return;
    }
    if (!movableRect.containsPoint(getPosition())) {
        setup();
        // setup() ends with the update unscheduled; without this the enemy would stand still.
        scheduleUpdate();
    }
    checkSmallLight();
    if (getOpacity() == 255) {
        checkContactToPlayer();
    }
}

void Enemy::move() {
    switch (absorbState) {
    case PulledIn:
        startAbsorbedPlayer();
        break;
    case FlyingToStomach:
        moveAbsorbedStomach();
        break;
    default:
        // Stopped time holds only roaming enemies; an absorption under way goes on.
        if (!GameManager::getInstance()->stopTimeActive) {
            originalMove();
        }
        break;
    }
}

void Enemy::checkContactToPlayer() {
    GameManager* gm = GameManager::getInstance();
    const engine::Vec2 player = gm->playerPosition;
    const engine::Vec2 self = getPosition();
    const double d =
        std::hypot(static_cast<double>(player.x) - self.x, static_cast<double>(player.y) - self.y);
    const double er = getEnemyRadius();
    const double pr = gm->playerRadius;
    const double reach = er + pr;
    if (d > reach) {
        return;
    }
    // Each case subtracts the smaller radius from the reach, so the smaller one's centre must lie
    // inside the larger circle. With radii 20 and 50 the enemy is eaten below distance 50. Equal
    // radii favour the player.
    if (er <= pr) {
        if (d < reach - (er * 50 / 100 + er * 50 / 100)) {
            eaten();
        }
    } else if (!gm->playerInvincible && !gm->stageChanging && d < reach - (pr * 50 / 100 + pr * 50 / 100)) {
        if (eatsPlayerCallback) {
            eatsPlayerCallback(this);
        }
    }
}

bool Enemy::couldBitePlayer() const {
    return absorbState == Roaming && getOpacity() == 255 &&
           getEnemyRadius() > GameManager::getInstance()->playerRadius;
}

// An early warning: with enemy radius 80 and player radius 50 it holds below 180, while the bite
// itself needs less than 80.
bool Enemy::isClosingOnPlayer() const {
    if (!couldBitePlayer()) {
        return false;
    }
    const GameManager* gm = GameManager::getInstance();
    const double pr = gm->playerRadius;
    const double d = getPosition().distance(gm->playerPosition);
    return d < getEnemyRadius() + 2 * pr;
}

// The state changes before the callback runs, so a second touch returns early and the enemy is not
// reported twice.
void Enemy::eaten() {
    if (absorbState != Roaming) {
        return;
    }
    absorbState = PulledIn;
    stopRoamingActions(); // a hop or squash would pull it off its straight line and hold its size
    // From a contact handler the engine applies this right after the step.
    if (engine::PhysicsBody* body = engine::getPhysicsBody(this)) {
        body->setEnabled(false);
    }
    if (eatenCallback) {
        eatenCallback(this);
    }
}

void Enemy::vanish() {
    stopAllActions();
    setScale(0);
    if (engine::PhysicsBody* body = engine::getPhysicsBody(this)) {
        body->setEnabled(false);
    }
}

void Enemy::checkSmallLight() {
    GameManager* gm = GameManager::getInstance();
    if (!gm->smallLightActive || shrunk) {
        return;
    }
    // Measured to the enemy's edge. Dividing by DeathblowScaling takes back the factor
    // setSmallLightRadius() multiplied in.
    const float gap = getPosition().distance(gm->playerPosition) - static_cast<float>(getEnemyRadius());
    const float limit = gm->smallLightRadius / Common::DeathblowScaling;
    if (gap < limit) {
        row.scaling *= 0.5;
        // A squash under way would end on the old size.
        stopAllActionsByTag(SizeActionTag);
        engine::Ref<engine::ScaleTo> shrink = engine::ScaleTo::create(0.5, static_cast<float>(row.scaling));
        shrink->setTag(SizeActionTag);
        runAction(shrink);
        // Keeps the following frames from halving size and score again.
        shrunk = true;
        row.score *= 0.5;
    }
}

// A row of stage 3 survives into stage 4 at half score, with bounds recomputed for the new view;
// at stage 5 it fades out and is removed.
void Enemy::enemyScaleDown() {
    GameManager* gm = GameManager::getInstance();
    if (gm->stageNumber - row.stage_number < 2) {
        row.score *= 0.5;
        resurrect = false;
        updateMobableRect();
        return;
    }
    runAction(engine::Sequence::create({engine::FadeOut::create(0.5), engine::RemoveSelf::create()}));
}

void Enemy::stopRoamingActions() {
    stopAllActionsByTag(MoveActionTag);
    stopAllActionsByTag(SizeActionTag);
}

// Respawns the enemy at a new point with its current row.scaling, so a shrunk one stays small. Old
// moves stop first, or they would go on acting at the new place.
void Enemy::setup() {
    stopRoamingActions();
    readyToMove = true;
    absorbState = Roaming;
    setScale(static_cast<float>(row.scaling));
    unscheduleUpdate();
    setEnemyPoint();
    showEnemy();
}
