/*
 * Passes progress through a curve before handing it to a wrapped action. The wrapper keeps the
 * time; the inner action is started, updated and stopped with it but never stepped itself.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

bool ActionEase::init(Ref<FiniteTimeAction> inner) {
    if (!inner) {
        return false;
    }
    setDuration(inner->getDuration());
    inner_ = std::move(inner);
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(double t) {
    // Keeps this object alive if a call-back inside the inner update drops the last other
    // reference.
    Ref<ActionEase> self(this);
    // The end bypasses the curve, so rounding cannot leave the inner action just short of 1.
    inner_->update(t >= 1 ? 1.0 : ease(t));
}

Ref<EaseInOut> EaseInOut::create(Ref<FiniteTimeAction> action, float rate) {
    return createInitialized<EaseInOut>(std::move(action), rate);
}

// With rate 2, t = 0.25 gives 0.5 x 0.5² = 0.125, and t = 0.75 gives 1 - 0.125 = 0.875.
double EaseInOut::ease(double t) const {
    t *= 2;
    if (t < 1) {
        return 0.5 * std::pow(t, rate_);
    }
    return 1.0 - 0.5 * std::pow(2 - t, rate_);
}

Ref<EaseOut> EaseOut::create(Ref<FiniteTimeAction> action, float rate) {
    return createInitialized<EaseOut>(std::move(action), rate);
}

double EaseOut::ease(double t) const {
    // With rate 2, t = 0.25 already gives 0.5.
    return std::pow(t, 1.0 / rate_);
}

Ref<EaseSineIn> EaseSineIn::create(Ref<FiniteTimeAction> action) {
    return createInitialized<EaseSineIn>(std::move(action));
}

double EaseSineIn::ease(double t) const {
    return 1.0 - std::cos(t * std::numbers::pi / 2);
}

Ref<EaseSineInOut> EaseSineInOut::create(Ref<FiniteTimeAction> action) {
    return createInitialized<EaseSineInOut>(std::move(action));
}

double EaseSineInOut::ease(double t) const {
    return 0.5 * (1.0 - std::cos(t * std::numbers::pi));
}

} // namespace engine
