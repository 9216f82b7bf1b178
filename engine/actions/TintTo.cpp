/*
 * Fades the node's colour, channel by channel, from the one it has at the start to the wanted one.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(double t) {
    Node* n = getTarget();
    if (!n) {
        return;
    }
    if (t >= 1) {
        n->setColor(to_);
        return;
    }
    auto mix = [t](unsigned char a, unsigned char b) {
        // Rounded to the nearest step: 10 to 20 at t = 0.25 is 12.5, stored as 13.
        return static_cast<unsigned char>(std::lround(a + (b - a) * t));
    };
    n->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

} // namespace engine
