#include "play/ObjectLayer.h"

#include "play/DrawingOptions.h"

#include <algorithm>
#include <cmath>

namespace {

/// The drawn zoom's speed, in zooms per zoom time: half the eased zoom's peak.
constexpr double kGentleSpeed = ObjectLayer::StageZoomEaseRate / 2;

/// The time share at which the eased zoom has come `progress` of its way.
double easedTime(double progress) {
    const double r = 1.0 / ObjectLayer::StageZoomEaseRate;
    return progress < 0.5 ? 0.5 * std::pow(2 * progress, r) : 1 - 0.5 * std::pow(2 * (1 - progress), r);
}

} // namespace

void ObjectLayer::noteStageZoom(float fromScale, float toScale) {
    zoomFrom = fromScale;
    zoomTo = toScale;
}

float ObjectLayer::getDrawnScale() const {
    const float scale = getScale();
    if (!drawingOptions().reducedMotion || zoomFrom == zoomTo) {
        return scale;
    }
    const double progress =
        (static_cast<double>(scale) - zoomFrom) / (static_cast<double>(zoomTo) - zoomFrom);
    if (progress <= 0 || progress >= 1) {
        return scale;
    }
    // A straight run that ends with the zoom, held back wherever it would lead it.
    const double gentle = std::clamp(1 - kGentleSpeed * (1 - easedTime(progress)), 0.0, progress);
    return static_cast<float>(zoomFrom + (zoomTo - zoomFrom) * gentle);
}

engine::AffineTransform ObjectLayer::getDrawnNodeToParentTransform() const {
    const engine::AffineTransform own = getNodeToParentTransform();
    const float scale = getScale();
    const float drawn = getDrawnScale();
    if (drawn == scale || scale == 0) {
        return own;
    }
    // The layer scales about its centre: drawn is own after a rescale about that centre.
    const engine::Vec2 c(getContentSize().width / 2, getContentSize().height / 2);
    const float k = drawn / scale;
    return own.after(engine::AffineTransform::translation(c.x, c.y)
                         .after(engine::AffineTransform::scaling(k, k))
                         .after(engine::AffineTransform::translation(-c.x, -c.y)));
}
