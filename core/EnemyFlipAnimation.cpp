#include "core/GameManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdio>

engine::Ref<engine::RepeatForever> GameManager::createEnemyFlipAnimation(int kind) {
    const Structs::EnemyDetailStructure detail = getEnemyDetailStructure(kind);
    engine::Ref<engine::Animation> animation = engine::Animation::create();
    for (int i = 0; i < detail.animationCount; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "enemy_%d_%d.png", kind, i);
        // A frame the sheets lack is left out rather than shown as nothing.
        animation->addSpriteFrameWithName(name);
    }
    animation->setDelayPerUnit(0.1);
    // Between flips the creature rests on the picture it showed before.
    animation->setRestoreOriginalFrame(true);
    engine::Ref<engine::Animate> flip = engine::Animate::create(animation);
    if (!flip) {
        return nullptr;
    }
    const double pauseSeconds =
        detail.animationType == 1 ? 0.0 : engine::Random::shared().uniformInt(100, 200) * 0.01;
    return engine::RepeatForever::create(
        engine::Sequence::create({flip, engine::DelayTime::create(pauseSeconds)}));
}
