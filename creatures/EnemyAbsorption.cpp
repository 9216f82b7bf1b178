#include "core/Common.h"
#include "core/GameManager.h"
#include "creatures/Enemy.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <climits>
#include <cmath>

void Enemy::startAbsorbedPlayer() {
    setRotation(0);
    setScale(getScaleX() * 0.8f, getScaleY() * 0.8f);
    const auto s = static_cast<float>(absorbSpeed * std::pow(2.0, row.stage_number - 1));
    const engine::Vec2 target = GameManager::getInstance()->playerPosition;
    const engine::Vec2 position = getPosition();
    if (position.distance(target) <= s) {
        setPosition(target);
        startAbsorbedStomach();
        return;
    }
    const auto angle = static_cast<float>(std::atan2(target.y - position.y, target.x - position.x));
    setPosition(position + engine::Vec2(std::cos(angle), std::sin(angle)) * s);
}

void Enemy::startAbsorbedStomach() {
    stopAllActions();
    setTexture("icon_zp.png");
    flightStart = getPosition();
    const float f = stageFactor();
    setScale(1 / f);
    absorbState = FlyingToStomach;
    GameManager* gm = GameManager::getInstance();
    flightEnd = gm->adjustPosition(Common::absorptionPoint, gm->stageNumber);
    const engine::Vec2 d = flightEnd - flightStart;
    const float w = 400 / f;
    absorbProgress = 0;
    p0 = {0, 0};
    // The sideways bulge is drawn from whole units; past int range (far stages) it saturates.
    const int widest = static_cast<int>(std::min<double>(std::floor(w), INT_MAX));
    const auto r = static_cast<float>(engine::Random::shared().uniformInt(0, widest));
    p1 = {r - w * 0.5f + d.x * 0.5f, d.y * 0.5f};
    p2 = d;
}

void Enemy::moveAbsorbedStomach() {
    absorbProgress += absorbStep;
    const float t = absorbProgress;
    const float u = 1 - t;
    const engine::Vec2 position = flightStart + p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
    setPosition(position);
    // y rises with t and passes the end on the 15th frame; the progress test only ends a flight
    // that starts level with its end and would otherwise never rise above it.
    if (position.y <= flightEnd.y && absorbProgress <= 1.5f) {
        return;
    }
    if (absorbedCallback) {
        absorbedCallback(this);
    }
    if (!resurrect) {
        removeFromParent(true);
    } else {
        resurrection();
    }
}

void Enemy::resurrection() {
    absorbState = Roaming;
    setup();
    if (engine::PhysicsBody* body = engine::getPhysicsBody(this)) {
        body->setEnabled(true);
    }
    setScale(static_cast<float>(row.scaling));
    setFlipAnimation();
    scheduleUpdate();
}
