/*
 * Runs the children side by side on one shared clock. running_ marks, by index, the children
 * started and not yet stopped: startWithTarget sets the marks, update clears each as its child
 * ends, and stop ends those still marked.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Ref<Spawn> Spawn::create(std::vector<Ref<FiniteTimeAction>> actions) {
    return createInitialized<Spawn>(std::move(actions));
}

bool Spawn::init(std::vector<Ref<FiniteTimeAction>> actions) {
    std::erase(actions, nullptr);
    double longest = 0;
    for (const auto& a : actions) {
        longest = std::max(longest, a->getDuration());
    }
    setDuration(longest);
    actions_ = std::move(actions);
    running_.assign(actions_.size(), false);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Marked before the call: if starting this child stops the whole spawn, stop() still
        // reaches it.
        running_[i] = true;
        Ref<FiniteTimeAction> child = actions_[i];
        child->startWithTarget(target);
        if (!getTarget()) {
            return;
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (running_[i]) {
            running_[i] = false;
            Ref<FiniteTimeAction> child = actions_[i];
            child->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(double t) {
    const double now = t * getDuration();
    Ref<Spawn> self(this);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) {
            continue;
        }
        Ref<FiniteTimeAction> child = actions_[i];
        const double d = child->getDuration();
        // With children of 1 and 3 s, t = 0.5 is 1.5 s: the first gets 1 and is stopped, the
        // second gets 0.5. A zero-length child ends here, before its length could be a divisor.
        const bool ends = t >= 1 || now + kActionTimeEpsilon >= d;
        child->update(ends ? 1.0 : std::max(0.0, now / d));
        if (!getTarget()) {
            return;
        }
        if (ends) {
            running_[i] = false;
            child->stop();
        }
    }
}

} // namespace engine
