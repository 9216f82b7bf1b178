/*
 * Picks the shorter turn at the start, then blends along it.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
    // From 350 to 10 the difference is -340, which becomes +20; the node turns towards 370 and is
    // set to 10 at the end.
    float d = std::fmod(to_ - from_, 360.0f);
    if (d > 180) {
        d -= 360;
    } else if (d < -180) {
        d += 360;
    }
    delta_ = d;
}

void RotateTo::update(double t) {
    if (Node* n = getTarget()) {
        n->setRotation(t >= 1 ? to_ : static_cast<float>(from_ + delta_ * t));
    }
}

} // namespace engine
