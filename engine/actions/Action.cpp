/*
 * Turns frame times into the 0 to 1 progress handed to update, and reports the end once the summed
 * time covers the length.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    stepped_ = false;
}

void ActionInterval::step(double dtSeconds) {
    elapsed_ += dtSeconds;
    stepped_ = true;
    double d = getDuration();
    double t = (d <= 0 || elapsed_ + kActionTimeEpsilon >= d) ? 1.0 : std::max(0.0, elapsed_ / d);
    update(t);
}

bool ActionInterval::isDone() const {
    // stepped_ keeps a zero-length action from counting as done before its update(1) has run.
    return stepped_ && elapsed_ + kActionTimeEpsilon >= getDuration();
}

} // namespace engine
