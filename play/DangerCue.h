#pragma once

#include "engine/scene/Node.h"

#include <cstdint>

/// Drawn in the object layer above the creatures while the danger cue is chosen: a dashed ring and an
/// "!" on every enemy that could bite the player, pulsing on one closing in. Shapes in black and white,
/// so the cue does not rest on colour; strokes keep their width on screen through the zoom. It only
/// reads the enemies, so the game runs the same with it drawn or not.
class DangerCue : public engine::Node {
public:
    static constexpr const char* Name = "dangerCue";
    static constexpr int DashCount = 16;

    static engine::Ref<DangerCue> create() { return engine::createInitialized<DangerCue>(); }

    void draw(engine::DrawContext& context, const engine::DrawState& state) override;

protected:
    DangerCue() = default;
    bool init() override;

private:
    /// Counts drawn frames: the pulse's clock, kept out of game time.
    std::uint32_t drawnFrames = 0;
};
