#include "creatures/EnemyType1.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

#include <cmath>

namespace {
/// The turn before each hop; the squash waits for it.
constexpr double kTurnSeconds = 0.2;
} // namespace

void EnemyType1::setup() {
    Enemy::setup();
    // A respawn stops the hop before its final callback can run, so the gate must be opened here.
    readyToMove = true;
}

void EnemyType1::originalMove() {
    if (!readyToMove) {
        return;
    }
    readyToMove = false;
    const double scaling = getScaling();
    // Beside the hop rather than inside it, so that a new size (the small light) can stop the squash
    // alone and leave the hop to go on.
    engine::Ref<engine::Sequence> squash = engine::Sequence::create(
        {engine::DelayTime::create(kTurnSeconds),
         engine::ScaleTo::create(0.2, static_cast<float>(1.3f * scaling), static_cast<float>(0.7f * scaling)),
         engine::ScaleTo::create(0.2, static_cast<float>(scaling))});
    squash->setTag(SizeActionTag);
    engine::Random& random = engine::Random::shared();
    // The rotation is read as if it were a direction: the hops zigzag.
    const float turn = std::fmod(static_cast<float>(random.uniformInt(0, 120) - 60), 360.0f);
    const float d = getRotation() + turn;
    const float radians = d * static_cast<float>(M_PI) / 180.0f;
    const engine::Vec2 target = getPosition() + engine::Vec2(std::cos(radians), std::sin(radians)) * 100.0f;
    engine::Ref<engine::Sequence> hop = engine::Sequence::create(
        {engine::RotateTo::create(kTurnSeconds, 180 - d), engine::MoveTo::create(0.4, target),
         engine::DelayTime::create(random.uniformInt(50, 100) * 0.01),
         engine::CallFunc::create([this] { readyToMove = true; })});
    hop->setTag(MoveActionTag);
    runAction(hop);
    runAction(squash);
}
