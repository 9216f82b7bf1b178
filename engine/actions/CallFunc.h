#pragma once

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

/// Runs a function once. The function may remove the node, stop this action or start others.
class CallFunc : public ActionInterval {
public:
    static Ref<CallFunc> create(std::function<void()> function) {
        return Ref<CallFunc>::adopt(new CallFunc(std::move(function)));
    }
    void update(double t) override;

private:
    explicit CallFunc(std::function<void()> f) : ActionInterval(0), function_(std::move(f)) {}
    std::function<void()> function_;
};

/// Removes the node from its parent (with clean-up by default).
class RemoveSelf : public ActionInterval {
public:
    static Ref<RemoveSelf> create(bool cleanup = true) {
        return Ref<RemoveSelf>::adopt(new RemoveSelf(cleanup));
    }
    void update(double t) override;

private:
    explicit RemoveSelf(bool cleanup) : ActionInterval(0), cleanup_(cleanup) {}
    bool cleanup_;
};

} // namespace engine
