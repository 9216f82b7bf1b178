/*
 * Turns the sequence's single progress value into progress for one child at a time. init lays the
 * children end to end on a time line, startWithTarget rewinds to the first, and update finishes
 * the children whose end has passed before it advances the one now due. A call into a child may
 * stop the sequence, so the target is checked again before going on.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {
double totalDuration(const std::vector<Ref<FiniteTimeAction>>& actions) {
    double sum = 0;
    for (const auto& a : actions) {
        sum += a->getDuration();
    }
    return sum;
}
} // namespace

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> actions) {
    return createInitialized<Sequence>(std::move(actions));
}

bool Sequence::init(std::vector<Ref<FiniteTimeAction>> actions) {
    // Nulls go first, because the sums below dereference what is left.
    std::erase(actions, nullptr);
    setDuration(totalDuration(actions));
    actions_ = std::move(actions);
    double at = 0;
    for (const auto& a : actions_) {
        // Durations of 1, 2 and 0.5 s give the starts 0, 1 and 3.
        startTimes_.push_back(at);
        at += a->getDuration();
    }
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        Ref<FiniteTimeAction> child = actions_[current_];
        // Cleared before the call, so a nested stop() does not stop the child twice.
        currentStarted_ = false;
        child->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(double t) {
    const double now = t * getDuration();
    Ref<Sequence> self(this); // a child's call-back may drop the last outside reference
    while (current_ < actions_.size()) {
        Node* target = getTarget();
        if (!target) {
            return; // stopped from inside a child
        }
        Ref<FiniteTimeAction> child = actions_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            child->startWithTarget(target);
            if (!getTarget()) {
                return;
            }
        }
        const double d = child->getDuration();
        const double end = startTimes_[current_] + d;
        // At t >= 1 the remaining children are all started and finished in this one call, whatever
        // rounding left over.
        if (t >= 1 || now + kActionTimeEpsilon >= end) {
            child->update(1);
            if (!getTarget()) {
                return;
            }
            currentStarted_ = false;
            ++current_;
            child->stop();
            continue;
        }
        // Clamped at 0, since the epsilon may have ended the previous child slightly early.
        child->update(d > 0 ? std::max(0.0, (now - startTimes_[current_]) / d) : 1.0);
        return;
    }
}

} // namespace engine
