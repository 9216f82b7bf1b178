#pragma once

#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

/// Runs an action a number of times, restarting it each time and handing on the time left over.
class Repeat : public ActionInterval {
public:
    static constexpr std::uint32_t kMaxInstantRepeats = 100000;

    static Ref<Repeat> create(Ref<FiniteTimeAction> action, std::uint32_t times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

protected:
    Repeat() = default;
    bool init(Ref<FiniteTimeAction> action, std::uint32_t times);

private:
    Ref<FiniteTimeAction> inner_;
    std::uint32_t times_ = 0;
    std::uint32_t completed_ = 0;
    bool innerRunning_ = false;
};

/// Runs an action again and again until stopped.
class RepeatForever : public Action {
public:
    static Ref<RepeatForever> create(Ref<ActionInterval> action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dtSeconds) override;
    bool isDone() const override { return false; }

protected:
    RepeatForever() = default;
    bool init(Ref<ActionInterval> action);

private:
    Ref<ActionInterval> inner_;
};

} // namespace engine
