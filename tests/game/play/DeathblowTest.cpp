/*
 * Checks the light effect of Deathblow alone, without the main game scene: its size at creation,
 * the switch from start to end animation after three seconds, and its removal. The test sets the
 * radius in gm(), calls createEffect() and then follows the light among the layer's children as
 * frames pass.
 */
#include "play/Deathblow.h"

#include "PlayFixture.h"
#include "engine/anim/AnimationPlayer.h"

namespace {

class DeathblowTest : public play_testing::PlayFixture {};

// Returns the first animation player among the children, or null, which the test reads as the
// light having gone.
engine::AnimationPlayer* lightOf(Deathblow* layer) {
    for (const engine::Ref<engine::Node>& child : layer->getChildren()) {
        if (auto* player = dynamic_cast<engine::AnimationPlayer*>(child.get())) {
            return player;
        }
    }
    return nullptr;
}

TEST_F(DeathblowTest, TheLightIsSizedByTheRadiusPlaysItsEndAfterThreeSecondsAndThenGoes) {
    engine::Ref<Deathblow> layer = Deathblow::create();
    scene->addChild(layer);
    gm().smallLightRadius = 130;
    layer->createEffect();
    engine::AnimationPlayer* light = lightOf(layer);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(light->getScale(), 0.5f);
    EXPECT_EQ(light->getAnimationName(), Deathblow::EffectStartAnimation);

    gm().smallLightRadius = 520; // a player growing meanwhile does not resize the light
    // 175 frames stop just short of the 180 that make three seconds, and the 10 below go just past
    // them.
    step(175);
    ASSERT_EQ(lightOf(layer), light);
    EXPECT_EQ(light->getAnimationName(), Deathblow::EffectStartAnimation);
    EXPECT_FLOAT_EQ(light->getScale(), 0.5f);
    step(10);
    ASSERT_EQ(lightOf(layer), light);
    EXPECT_EQ(light->getAnimationName(), Deathblow::EffectEndAnimation);
    EXPECT_TRUE(light->isPlaying());
    step(600);
    // The light is looked up again here, because the old pointer may no longer refer to a living
    // node.
    EXPECT_EQ(lightOf(layer), nullptr);
}

} // namespace
