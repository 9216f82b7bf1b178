#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Event;
class Touch;
} // namespace engine

/// The invisible joystick over the play field: where a finger lands is the centre, and the direction
/// from there to the finger steers the player every frame. Draws nothing; the owner draws the circle
/// and the dot through the show and move hooks.
class TouchPanel : public engine::Layer {
public:
    static engine::Ref<TouchPanel> create() { return engine::createInitialized<TouchPanel>(); }

    /// Replaces the touch listener with a new, non-swallowing one on this panel: anything above that
    /// claims a touch (buttons, blockers, screens) keeps it from the joystick.
    void resetTouchEvenet();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Ends the touch like a lifted finger: after the system takes the touch away (focus lost) the
    /// player must not steer on with a joystick nobody holds.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// The move hook with the touch's current and start locations.
    void calculateMovePosition(engine::Touch* touch);
    /// The show hook with the touch's current location.
    void setShowTouchPanel(bool shown, engine::Touch* touch);

    /// Steering: the direction hook with the angle from the start to the finger, radians, 0 to the right,
    /// counter-clockwise positive.
    void update(float dtSeconds) override;

    bool isSteering() const { return steering; }
    engine::Vec2 getStartLocation() const { return startLocation; }
    engine::Vec2 getCurrentLocation() const { return currentLocation; }

    /// Called when a touch begins while the game is not playing.
    std::function<void()> firstTouchCallback;
    std::function<void(float angleRadians)> directionCallback;
    std::function<void(bool shown, engine::Vec2 location)> showCallback;
    std::function<void(engine::Vec2 current, engine::Vec2 start)> moveCallback;

protected:
    TouchPanel() = default;
    bool init() override;

private:
    bool steering = false;
    /// World points; (0, 0) while no touch is down.
    engine::Vec2 startLocation;
    /// (0, 0) until the first move and after the touch ends.
    engine::Vec2 currentLocation;
    /// Kept so that only this panel's own listener is removed again; null before the first registration.
    engine::Ref<engine::EventListenerTouchOneByOne> touchListener;
};
