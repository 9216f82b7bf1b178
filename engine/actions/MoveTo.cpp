/*
 * Moves a node along a line while adding up what others did to its position between updates.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

void MoveAlongLine::beginPath(Vec2 from, Vec2 to) {
    from_ = previous_ = from;
    to_ = to;
    pushed_ = {};
}

void MoveAlongLine::update(double t) {
    Node* n = getTarget();
    if (!n) {
        return;
    }
    // On a path from x = 0 to 100, an outside push of 10 puts the node at 60 for t = 0.5 and at
    // 110 at the end.
    pushed_ += n->getPosition() - previous_;
    Vec2 onLine = t >= 1 ? to_
                         : Vec2(static_cast<float>(from_.x + (to_.x - from_.x) * t),
                                static_cast<float>(from_.y + (to_.y - from_.y) * t));
    previous_ = onLine + pushed_;
    n->setPosition(previous_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    beginPath(target->getPosition(), to_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The end is worked out at each start, so a repeated MoveBy carries on from where the node is.
    beginPath(target->getPosition(), target->getPosition() + delta_);
}

} // namespace engine
