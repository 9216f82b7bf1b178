/*
 * Turns a wanted direction into one finger's press, slide and release, sent through the touch
 * injector.
 */
#include "Steering.h"

#include <cmath>

namespace hanatama {

void Steering::steer(engine::Vec2 direction) {
    const float length = std::hypot(direction.x, direction.y);
    if (length < 1e-3f) {
        lift();
        return;
    }
    // Scaled to a fixed slide whatever the input's length: (3, 4) has length 5 and leads to (320 +
    // 36, 330 + 48) = (356, 378).
    const engine::Vec2 to{kAnchor.x + direction.x / length * kSlidePoints,
                          kAnchor.y + direction.y / length * kSlidePoints};
    if (finger_ < 0) {
        // The landing frame shows the joystick; the slide begins on the next.
        finger_ = fingers_.press(kAnchor);
        moved_ = false;
        last_ = kAnchor;
        return;
    }
    // The first slide is always sent; after that, shifts of half a point or less are not worth a
    // touch event.
    if (!moved_ || std::hypot(to.x - last_.x, to.y - last_.y) > 0.5f) {
        fingers_.move(finger_, to);
        moved_ = true;
        last_ = to;
    }
}

void Steering::lift() {
    if (finger_ >= 0) {
        fingers_.release(finger_);
        finger_ = -1;
    }
}

} // namespace hanatama
