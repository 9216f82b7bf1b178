#include "engine/actions/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(double t) {
    Ref<ActionEase> self(this);
    inner_->update(t >= 1 ? 1.0 : ease(t));
}

Ref<EaseInOut> EaseInOut::create(Ref<FiniteTimeAction> action, float rate) {
    return action ? Ref<EaseInOut>::adopt(new EaseInOut(std::move(action), rate)) : nullptr;
}

double EaseInOut::ease(double t) const {
    t *= 2;
    if (t < 1) {
        return 0.5 * std::pow(t, rate_);
    }
    return 1.0 - 0.5 * std::pow(2 - t, rate_);
}

Ref<EaseOut> EaseOut::create(Ref<FiniteTimeAction> action, float rate) {
    return action ? Ref<EaseOut>::adopt(new EaseOut(std::move(action), rate)) : nullptr;
}

double EaseOut::ease(double t) const {
    return std::pow(t, 1.0 / rate_);
}

Ref<EaseSineIn> EaseSineIn::create(Ref<FiniteTimeAction> action) {
    return action ? Ref<EaseSineIn>::adopt(new EaseSineIn(std::move(action))) : nullptr;
}

double EaseSineIn::ease(double t) const {
    return 1.0 - std::cos(t * std::numbers::pi / 2);
}

Ref<EaseSineInOut> EaseSineInOut::create(Ref<FiniteTimeAction> action) {
    return action ? Ref<EaseSineInOut>::adopt(new EaseSineInOut(std::move(action))) : nullptr;
}

double EaseSineInOut::ease(double t) const {
    return 0.5 * (1.0 - std::cos(t * std::numbers::pi));
}

} // namespace engine
