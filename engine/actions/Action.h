#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Times below this count as equal: frame sums of 1/60 s must end an action on the frame it is due.
inline constexpr double kActionTimeEpsilon = 1e-6;

/// Something that changes a node over time. The action manager starts it on its first step
/// (`startWithTarget`), steps it once a frame, and stops it when it is done or stopped early.
/// After `stop` the target is null: composites check that after each child to notice they were
/// stopped (or their node removed) from inside a child's call-back.
class Action : public RefCounted {
public:
    static constexpr int kInvalidTag = -1;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// The node being changed; null before the start and after the stop.
    Node* getTarget() const { return target_; }

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    /// Advances by one frame's time.
    virtual void step(double dtSeconds) = 0;
    virtual bool isDone() const = 0;

private:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a known length. `update(t)` sets the state at t in [0, 1] of that length:
/// composites and eases drive their children through it.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    virtual void update(double t) = 0;

protected:
    FiniteTimeAction() = default;
    /// Set once, from `init`; negative lengths count as 0.
    void setDuration(double seconds) { duration_ = seconds > 0 ? seconds : 0; }

private:
    double duration_ = 0;
};

/// A finite action stepped by elapsed time; it ends exactly on t = 1 on the frame its time is up.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dtSeconds) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    ActionInterval() = default;

private:
    double elapsed_ = 0;
    bool stepped_ = false;
};

} // namespace engine
