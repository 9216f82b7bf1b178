#include "play/DangerCue.h"

#include "creatures/Enemy.h"
#include "engine/scene/DrawContext.h"
#include "play/DrawingOptions.h"

#include <cmath>
#include <numbers>

namespace {

// Sizes in screen points; divided by the layer's scale when drawn.
constexpr float kStroke = 4;
constexpr float kRim = 2;
constexpr float kGap = 4;
constexpr float kMarkWidth = 8;
constexpr float kMarkBar = 20;
constexpr float kMarkDot = 8;
/// A closing enemy's ring swells by this share of its radius and back, every this many frames.
constexpr float kPulseShare = 0.15f;
constexpr float kPulseFrames = 24;

constexpr engine::Color3B kDark{20, 20, 20};
constexpr engine::Color3B kLight{255, 255, 255};

struct Pen {
    engine::DrawContext& context;
    const engine::DrawState& layer;

    /// `rect` in a frame turned `degrees` clockwise about `centre` of the layer.
    void fill(engine::Vec2 centre, float degrees, const engine::Rect& rect, engine::Color3B color) const {
        engine::DrawState state = layer;
        state.color = color;
        state.nodeToWorld =
            layer.nodeToWorld.after(engine::AffineTransform::translation(centre.x, centre.y)
                                        .after(engine::AffineTransform::rotationClockwise(degrees)));
        context.fillRect(state, rect);
    }

    /// A light shape on a dark rim `rim` wider on every side, readable on any ground.
    void outlined(engine::Vec2 centre, float degrees, const engine::Rect& rect, float rim) const {
        fill(
            centre, degrees,
            {rect.origin.x - rim, rect.origin.y - rim, rect.size.width + 2 * rim, rect.size.height + 2 * rim},
            kDark);
        fill(centre, degrees, rect, kLight);
    }
};

} // namespace

bool DangerCue::init() {
    setName(Name);
    return true;
}

void DangerCue::draw(engine::DrawContext& context, const engine::DrawState& state) {
    ++drawnFrames;
    engine::Node* field = getParent();
    if (!drawingOptions().dangerCue || !field) {
        return;
    }
    const engine::AffineTransform& t = state.nodeToWorld;
    const float scale = std::hypot(t.a, t.b);
    if (scale <= 0) {
        return;
    }
    const float unit = 1 / scale;
    const float stroke = kStroke * unit, rim = kRim * unit;
    const float swell = 0.5f - 0.5f * std::cos(static_cast<float>(drawnFrames) * 2 *
                                               std::numbers::pi_v<float> / kPulseFrames);
    const Pen pen{context, state};
    for (const engine::Ref<engine::Node>& child : field->getChildren()) {
        const auto* enemy = dynamic_cast<const Enemy*>(child.get());
        if (!enemy || !enemy->couldBitePlayer()) {
            continue;
        }
        const engine::Vec2 centre = enemy->getPosition();
        float radius = static_cast<float>(enemy->getEnemyRadius()) + kGap * unit;
        if (enemy->isClosingOnPlayer()) {
            radius *= 1 + kPulseShare * swell;
        }
        // Half of each sixteenth of the ring is drawn: a dash, then a gap.
        const float dash = radius * std::numbers::pi_v<float> / DashCount;
        for (int i = 0; i < DashCount; ++i) {
            pen.outlined(centre, 360.0f * static_cast<float>(i) / DashCount,
                         {-dash / 2, radius - stroke / 2, dash, stroke}, rim);
        }
        // The "!" stands at the ring's upper right, upright.
        const engine::Vec2 mark = centre + engine::Vec2(radius, radius) * std::numbers::sqrt2_v<float> / 2;
        const float w = kMarkWidth * unit, bar = kMarkBar * unit, dot = kMarkDot * unit;
        pen.fill(mark, 0, {-w / 2 - rim, -rim, w + 2 * rim, bar + dot + kGap * unit + 2 * rim}, kDark);
        pen.fill(mark, 0, {-w / 2, dot + kGap * unit, w, bar}, kLight);
        pen.fill(mark, 0, {-w / 2, 0, w, dot}, kLight);
    }
}
