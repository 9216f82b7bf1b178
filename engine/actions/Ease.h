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
    explicit ActionEase(Ref<FiniteTimeAction> inner)
        : ActionInterval(inner->getDuration()), inner_(std::move(inner)) {}
    virtual double ease(double t) const = 0;

private:
    Ref<FiniteTimeAction> inner_;
};

/// Slow start and end: t^r for the first half, mirrored for the second.
class EaseInOut : public ActionEase {
public:
    static Ref<EaseInOut> create(Ref<FiniteTimeAction> action, float rate);

protected:
    double ease(double t) const override;

private:
    EaseInOut(Ref<FiniteTimeAction> a, float rate) : ActionEase(std::move(a)), rate_(rate) {}
    float rate_;
};

/// Fast start, slow end: t^(1/r).
class EaseOut : public ActionEase {
public:
    static Ref<EaseOut> create(Ref<FiniteTimeAction> action, float rate);

protected:
    double ease(double t) const override;

private:
    EaseOut(Ref<FiniteTimeAction> a, float rate) : ActionEase(std::move(a)), rate_(rate) {}
    float rate_;
};

/// Slow start on a quarter sine: 1 − cos(t π/2).
class EaseSineIn : public ActionEase {
public:
    static Ref<EaseSineIn> create(Ref<FiniteTimeAction> action);

protected:
    double ease(double t) const override;

private:
    explicit EaseSineIn(Ref<FiniteTimeAction> a) : ActionEase(std::move(a)) {}
};

/// Slow start and end on a half sine: (1 − cos(t π)) / 2.
class EaseSineInOut : public ActionEase {
public:
    static Ref<EaseSineInOut> create(Ref<FiniteTimeAction> action);

protected:
    double ease(double t) const override;

private:
    explicit EaseSineInOut(Ref<FiniteTimeAction> a) : ActionEase(std::move(a)) {}
};

} // namespace engine
