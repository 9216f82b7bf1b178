#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Waits; in a sequence it holds the next action back.
class DelayTime : public ActionInterval {
public:
    static Ref<DelayTime> create(double durationSeconds) {
        return Ref<DelayTime>::adopt(new DelayTime(durationSeconds));
    }
    void update(double) override {}

private:
    explicit DelayTime(double d) : ActionInterval(d) {}
};

} // namespace engine
