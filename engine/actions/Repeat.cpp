/*
 * Restarts an inner action, either a fixed number of times or without end. Repeat works from total
 * progress: it finds which cycle the time falls in and updates the inner action directly.
 * RepeatForever has no length, so it steps the inner action and passes on the excess. Both check
 * the target after inner calls, since a call-back may have stopped them.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

namespace engine {

Ref<Repeat> Repeat::create(Ref<FiniteTimeAction> action, std::uint32_t times) {
    return createInitialized<Repeat>(std::move(action), times);
}

bool Repeat::init(Ref<FiniteTimeAction> action, std::uint32_t times) {
    // A zero-length action repeated without end would never let the frame finish.
    if (!action || (action->getDuration() <= 0 && times > kMaxInstantRepeats)) {
        return false;
    }
    setDuration(action->getDuration() * times);
    inner_ = std::move(action);
    times_ = times;
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // With zero times the inner action is never started, and stop must then leave it alone.
    innerRunning_ = times_ > 0;
    if (innerRunning_) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(double t) {
    const double d = inner_->getDuration();
    const double now = t * getDuration();
    Ref<Repeat> self(this);
    while (innerRunning_) {
        // Zero-length inner actions run all their repeats at once.
        const bool cycleEnds = t >= 1 || d <= 0 || now + kActionTimeEpsilon >= (completed_ + 1.0) * d;
        if (!cycleEnds) {
            inner_->update(std::max(0.0, (now - completed_ * d) / d));
            return;
        }
        inner_->update(1);
        if (!getTarget()) {
            return;
        }
        // Cleared first, so that stopping this Repeat from inside the inner stop does not stop the
        // inner action twice.
        innerRunning_ = false;
        inner_->stop();
        if (++completed_ >= times_) {
            return;
        }
        innerRunning_ = true;
        inner_->startWithTarget(getTarget());
        if (!getTarget()) {
            return;
        }
    }
}

Ref<RepeatForever> RepeatForever::create(Ref<ActionInterval> action) {
    return createInitialized<RepeatForever>(std::move(action));
}

bool RepeatForever::init(Ref<ActionInterval> action) {
    inner_ = std::move(action);
    return inner_.get() != nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(double dtSeconds) {
    Ref<RepeatForever> self(this);
    inner_->step(dtSeconds);
    // Restart as often as the frame's time covers, handing on what is left of it.
    while (getTarget() && inner_->isDone()) {
        // Read before the restart, which sets the elapsed time back to 0; 0.6 s spent on a 0.5 s
        // action leaves 0.1 s for the next run.
        const double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(getTarget());
        // A zero-length inner action is done after every step, so without this return the loop
        // would not end; it runs once a frame instead.
        if (!getTarget() || inner_->getDuration() <= 0 || over <= kActionTimeEpsilon) {
            return;
        }
        inner_->step(over);
    }
}

} // namespace engine
