#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Wraps an action and bends its time with a curve that starts at 0 and ends at 1.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

protected:
    ActionEase() = default;
    /// False for a null action.
    bool init(Ref<FiniteTimeAction> inner);
    virtual double ease(double t) const = 0;

private:
    Ref<FiniteTimeAction> inner_;
};

/// Slow start and end: t^r for the first half, mirrored for the second.
class EaseInOut : public ActionEase {
public:
    static Ref<EaseInOut> create(Ref<FiniteTimeAction> action, float rate);

protected:
    EaseInOut() = default;
    bool init(Ref<FiniteTimeAction> action, float rate) {
        rate_ = rate;
        return ActionEase::init(std::move(action));
    }
    double ease(double t) const override;

private:
    float rate_ = 1;
};

/// Fast start, slow end: t^(1/r).
class EaseOut : public ActionEase {
public:
    static Ref<EaseOut> create(Ref<FiniteTimeAction> action, float rate);

protected:
    EaseOut() = default;
    bool init(Ref<FiniteTimeAction> action, float rate) {
        rate_ = rate;
        return ActionEase::init(std::move(action));
    }
    double ease(double t) const override;

private:
    float rate_ = 1;
};

/// Slow start on a quarter sine: 1 − cos(t π/2).
class EaseSineIn : public ActionEase {
public:
    static Ref<EaseSineIn> create(Ref<FiniteTimeAction> action);

protected:
    EaseSineIn() = default;
    double ease(double t) const override;
};

/// Slow start and end on a half sine: (1 − cos(t π)) / 2.
class EaseSineInOut : public ActionEase {
public:
    static Ref<EaseSineInOut> create(Ref<FiniteTimeAction> action);

protected:
    EaseSineInOut() = default;
    double ease(double t) const override;
};

} // namespace engine
