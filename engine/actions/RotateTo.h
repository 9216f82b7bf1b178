#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Turns the node to an angle (degrees, clockwise) the short way round, ending exactly on that angle.
class RotateTo : public ActionInterval {
public:
    static Ref<RotateTo> create(double durationSeconds, float degrees) {
        return createInitialized<RotateTo>(durationSeconds, degrees);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    RotateTo() = default;
    bool init(double durationSeconds, float degrees) {
        setDuration(durationSeconds);
        to_ = degrees;
        return true;
    }

private:
    float from_ = 0;
    float delta_ = 0;
    float to_ = 0;
};

} // namespace engine
