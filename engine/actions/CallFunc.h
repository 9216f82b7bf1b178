#pragma once

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

/// Runs a function once. The function may remove the node, stop this action or start others.
class CallFunc : public ActionInterval {
public:
    static Ref<CallFunc> create(std::function<void()> function) {
        return createInitialized<CallFunc>(std::move(function));
    }
    void update(double t) override;

protected:
    CallFunc() = default;
    bool init(std::function<void()> function) {
        function_ = std::move(function);
        return true;
    }

private:
    std::function<void()> function_;
};

/// Removes the node from its parent (with clean-up by default).
class RemoveSelf : public ActionInterval {
public:
    static Ref<RemoveSelf> create(bool cleanup = true) { return createInitialized<RemoveSelf>(cleanup); }
    void update(double t) override;

protected:
    RemoveSelf() = default;
    bool init(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }

private:
    bool cleanup_ = true;
};

} // namespace engine
