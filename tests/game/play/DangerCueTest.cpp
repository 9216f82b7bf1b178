#include "play/DangerCue.h"

#include "engine/scene/DrawContext.h"
#include "game/creatures/CreatureFixture.h"
#include "play/DrawingOptions.h"

#include <cmath>
#include <vector>

namespace {

using engine::Ref;

/// Keeps every flat fill the cue asks for, with where it lands.
struct FillRecorder : engine::DrawContext {
    struct Fill {
        engine::DrawState state;
        engine::Rect rect;
    };
    void fillRect(const engine::DrawState& state, const engine::Rect& localRect) override {
        fills.push_back({state, localRect});
    }
    void drawQuad(const engine::DrawState&, const engine::TexturedQuad&) override {}
    std::vector<Fill> fills;
};

class DangerCueTest : public creatures_testing::CreatureFixture {
protected:
    void TearDown() override {
        drawingOptions() = {};
        CreatureFixture::TearDown();
    }

    /// The cue drawn once in the field at `scale`.
    std::vector<FillRecorder::Fill> draw(DangerCue& cue, float scale) {
        FillRecorder recorder;
        engine::DrawState state;
        state.nodeToWorld = engine::AffineTransform::scaling(scale, scale);
        cue.draw(recorder, state);
        return recorder.fills;
    }
};

// Only the biters are marked, and only with the option on; through the zoom the strokes keep their
// width on screen and the rings their place around each enemy.
TEST_F(DangerCueTest, RingsAndMarksGoOnTheBitersAloneWithTheOptionOn) {
    Ref<DangerCue> cue = DangerCue::create();
    field->addChild(cue, 6);
    Ref<Enemy> small = addEnemy(row(4, 0.2f, 1, 0));
    Ref<Enemy> large = addEnemy(row(4, 0.8f, 1, 0));
    for (Enemy* enemy : {small.get(), large.get()}) {
        enemy->setOpacity(255);
        enemy->setPosition(200, 300);
    }
    large->setPosition(500, 700);
    publishPlayer({100, 100}, static_cast<float>(small->getEnemyRadius() + large->getEnemyRadius()) / 2);
    ASSERT_TRUE(large->couldBitePlayer());
    ASSERT_FALSE(small->couldBitePlayer());

    EXPECT_TRUE(draw(*cue, 1).empty()) << "off by default";
    drawingOptions().dangerCue = true;
    // Each dash on its dark rim, then the mark's rim, bar and dot.
    constexpr std::size_t kFillsPerEnemy = 2 * DangerCue::DashCount + 3;
    for (const float scale : {1.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        const std::vector<FillRecorder::Fill> fills = draw(*cue, scale);
        ASSERT_EQ(fills.size(), kFillsPerEnemy);
        // The first dash's light stroke: 4 points high on screen, at the ring round the large enemy.
        const FillRecorder::Fill& dash = fills[1];
        EXPECT_NEAR(dash.rect.size.height * scale, 4, 1e-3);
        const engine::Vec2 middle =
            dash.state.nodeToWorld.apply({dash.rect.midX(), dash.rect.midY()}) * (1 / scale);
        EXPECT_NEAR(middle.distance(large->getPosition()), large->getEnemyRadius() + 4 / scale, 1e-2)
            << "the ring lies just outside the enemy";
    }

    publishPlayer({100, 100}, static_cast<float>(large->getEnemyRadius()) + 1);
    EXPECT_TRUE(draw(*cue, 1).empty()) << "outgrown, the mark goes";
}

} // namespace
