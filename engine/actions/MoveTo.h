#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Moves the node's position to a point. The start is read when the action starts; a move made
/// meanwhile by others (a collision) is kept and shifts the rest of the path.
class MoveTo : public ActionInterval {
public:
    static Ref<MoveTo> create(double durationSeconds, Vec2 to) {
        return Ref<MoveTo>::adopt(new MoveTo(durationSeconds, to));
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    MoveTo(double d, Vec2 to) : ActionInterval(d), to_(to) {}
    Vec2 from_;
    Vec2 to_;
    Vec2 previous_;
    Vec2 pushed_;
};

/// Moves the node's position by an offset; moves made meanwhile by others (another MoveBy, the game)
/// add up with it.
class MoveBy : public ActionInterval {
public:
    static Ref<MoveBy> create(double durationSeconds, Vec2 delta) {
        return Ref<MoveBy>::adopt(new MoveBy(durationSeconds, delta));
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    MoveBy(double d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 from_;
    Vec2 previous_;
    Vec2 delta_;
};

} // namespace engine
