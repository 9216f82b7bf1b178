/*
 * Blends both scale axes separately from their values at the start.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
    Node* n = getTarget();
    if (!n) {
        return;
    }
    if (t >= 1) {
        // Sets the end values directly, so no rounding from the blend remains.
        n->setScale(toX_, toY_);
    } else {
        n->setScale(static_cast<float>(fromX_ + (toX_ - fromX_) * t),
                    static_cast<float>(fromY_ + (toY_ - fromY_) * t));
    }
}

} // namespace engine
