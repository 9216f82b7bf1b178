#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

/// The small-light effect around the player. The game layer keeps it on the player's position, so its
/// children at (0, 0) are centred on the player.
class Deathblow : public engine::Layer {
public:
    static constexpr const char* EffectDataName = "effect_small";
    static constexpr const char* EffectStartAnimation = "effect_small_start/anime_1";
    static constexpr const char* EffectEndAnimation = "effect_small_end/anime_1";
    /// The light animation fills a circle of this radius at scale 1.
    static constexpr float EffectBaseRadius = 260;

    static engine::Ref<Deathblow> create() { return engine::createInitialized<Deathblow>(); }

    /// Plays the light's start at the size of the game manager's small-light radius, and its end once
    /// the light's time is up; the animation then removes itself.
    void createEffect();

protected:
    Deathblow() = default;
    bool init() override { return Layer::init(); }
};
