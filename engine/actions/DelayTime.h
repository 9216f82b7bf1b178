#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Waits; in a sequence it holds the next action back.
class DelayTime : public ActionInterval {
public:
    static Ref<DelayTime> create(double durationSeconds) {
        return createInitialized<DelayTime>(durationSeconds);
    }
    void update(double) override {}

protected:
    DelayTime() = default;
    bool init(double durationSeconds) {
        setDuration(durationSeconds);
        return true;
    }
};

} // namespace engine
