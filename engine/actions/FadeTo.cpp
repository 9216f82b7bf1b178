/*
 * Blends from the opacity read at the start to the wanted one.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (Node* n = getTarget()) {
        double v = t >= 1 ? to_ : from_ + (to_ - from_) * t;
        // Rounds instead of cutting off: halfway from 0 to 255 is 127.5, set as 128.
        n->setOpacity(static_cast<std::uint8_t>(std::lround(v)));
    }
}

} // namespace engine
