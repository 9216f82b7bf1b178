#pragma once

#include "engine/scene/Layer.h"

/// The play field's zoomable layer. With reduced motion a stage change's zoom is drawn gently: at most
/// half the zoom's fastest speed, never ahead of the layer's own scale, arriving with it; the layer's
/// scale itself, which the game reads, runs its eased zoom as always.
class ObjectLayer : public engine::Layer {
public:
    /// The rate of the stage zoom's ease in and out.
    static constexpr float StageZoomEaseRate = 2.5f;

    static engine::Ref<ObjectLayer> create() { return engine::createInitialized<ObjectLayer>(); }

    /// A stage zoom from `fromScale` to `toScale` starts now.
    void noteStageZoom(float fromScale, float toScale);
    engine::AffineTransform getDrawnNodeToParentTransform() const override;
    /// The scale it is drawn at.
    float getDrawnScale() const;

protected:
    ObjectLayer() = default;

private:
    float zoomFrom = 1;
    float zoomTo = 1;
};
