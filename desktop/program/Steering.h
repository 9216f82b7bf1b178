#pragma once

#include "TouchInjector.h"

namespace hanatama {

/// Steers as a thumb on the joystick does: a finger lands at a fixed spot of the play field and
/// slides towards the wanted direction; no direction lifts it. Only the angle counts, so the slide
/// is short.
class Steering {
public:
    /// Low in the play field, clear of the attack buttons and the status display.
    static constexpr engine::Vec2 kAnchor{320, 330};
    static constexpr float kSlidePoints = 60;

    explicit Steering(TouchInjector& fingers) : fingers_(fingers) {}

    /// (0, 0) lifts the finger; any other vector steers along it. Call once per frame.
    void steer(engine::Vec2 direction);
    /// Lifts the finger at once (a tap elsewhere would end the joystick anyway).
    void lift();
    bool isSteering() const { return finger_ >= 0; }

private:
    TouchInjector& fingers_;
    int finger_ = -1;
    bool moved_ = false;
    engine::Vec2 last_;
};

} // namespace hanatama
