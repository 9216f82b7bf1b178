#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Turns the node to an angle (degrees, clockwise) the short way round, ending exactly on that angle.
class RotateTo : public ActionInterval {
public:
    static Ref<RotateTo> create(double durationSeconds, float degrees) {
        return Ref<RotateTo>::adopt(new RotateTo(durationSeconds, degrees));
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    RotateTo(double d, float degrees) : ActionInterval(d), to_(degrees) {}
    float from_ = 0;
    float delta_ = 0;
    float to_;
};

} // namespace engine
