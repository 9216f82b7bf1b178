#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
Vec2 lerp(Vec2 a, Vec2 b, double t) {
    if (t >= 1) {
        return b;
    }
    return {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t)};
}
} // namespace

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = previous_ = target->getPosition();
    pushed_ = {};
}

void MoveTo::update(double t) {
    if (Node* n = getTarget()) {
        // A push from elsewhere (a collision, the game) shifts the rest of the path instead of being undone.
        pushed_ += n->getPosition() - previous_;
        previous_ = lerp(from_, to_, t) + pushed_;
        n->setPosition(previous_);
    }
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
    if (Node* n = getTarget()) {
        // Whatever else moved the node since the last step (another move, the game) is kept.
        from_ += n->getPosition() - previous_;
        previous_ = lerp(from_, from_ + delta_, t);
        n->setPosition(previous_);
    }
}

} // namespace engine
