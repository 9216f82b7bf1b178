/*
 * Builds and moves one creature of the picture book. Setup starts two endless actions, the picture
 * flip and the breathing, and attaches the physics body; after that the frame update launches one
 * wander move at a time, gated by readyToMove. Touch testing uses a fixed rectangle around the
 * current position.
 */
#include "menus/LibraryEnemy.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "creatures/PhysicsObject.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "menus/EnemyFrameName.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kScale = 0.6f;
// 1.2 times the resting scale, so a breath swells the creature by a fifth.
constexpr float kBreathScale = 0.72f;

int randomInt(int low, int high) {
    return engine::Random::shared().uniformInt(low, high);
}

} // namespace

bool LibraryEnemy::init(int kind) {
    kindNumber = kind;
    if (!initWithSpriteFrameName(enemyFirstFrameName(kind))) {
        return false;
    }
    setName(Common::libraryEnemyName);
    setScale(kScale);
    if (engine::Ref<engine::RepeatForever> flip =
            GameManager::getInstance()->createEnemyFlipAnimation(kind)) {
        runAction(flip);
    }
    // Each half of a breath lasts 1.5 to 2.5 seconds, drawn once per creature so that they do not
    // all pulse in step.
    const double breath = randomInt(150, 250) * 0.01;
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::EaseSineInOut::create(engine::ScaleTo::create(breath, kBreathScale)),
         engine::EaseSineInOut::create(engine::ScaleTo::create(breath, kScale))})));
    setPhysicsBody(PhysicsObject::createLibraryEnemyBody());
    scheduleUpdate();
    return true;
}

void LibraryEnemy::update(float) {
    if (!readyToMove) {
        return;
    }
    // Cleared before the move starts, otherwise each frame would stack another move; the last step
    // of the sequence sets it again after 3 to 5 seconds of moving and 2 to 4 of rest.
    readyToMove = false;
    const int angleDegrees = randomInt(0, 360);
    const int distance = randomInt(30, 70);
    const double seconds = randomInt(300, 500) * 0.01;
    const float radians = static_cast<float>(angleDegrees) * std::numbers::pi_v<float> / 180.0f;
    // For example, angle 90 and distance 50 from (200, 400) give the target (200, 450).
    const engine::Vec2 target =
        getPosition() + engine::Vec2(std::cos(radians), std::sin(radians)) * static_cast<float>(distance);
    const double rest = randomInt(200, 400) * 0.01;
    runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::RotateTo::create(seconds, 180.0f - angleDegrees),
                                engine::MoveTo::create(seconds, target)}),
         engine::DelayTime::create(rest), engine::CallFunc::create([this] { readyToMove = true; })}));
}

engine::Rect LibraryEnemy::getRect() const {
    // A 100 x 80 picture at (200, 300) gives a 60 x 48 rectangle with its corner at (170, 276).
    const engine::Size size = getContentSize();
    const engine::Vec2 p = getPosition();
    return {p.x - size.width * kScale * 0.5f, p.y - size.height * kScale * 0.5f, size.width * kScale,
            size.height * kScale};
}

bool LibraryEnemy::isTouchPoint(engine::Vec2 pointInBox) const {
    return getRect().containsPoint(pointInBox);
}

void LibraryEnemy::setNewBudge(bool show) {
    if (!newBadge) {
        engine::Ref<engine::Sprite> badge = engine::Sprite::create("icon_new.png");
        if (!badge) {
            return;
        }
        // The badge inherits the creature's scale, so at rest it shows at 1.5 x 0.6 = 0.9 of its
        // picture size.
        badge->setScale(1.5f);
        badge->setPosition(40, getContentSize().height - 45);
        addChild(badge);
        newBadge = badge.get();
    }
    newBadge->setVisible(show);
}
