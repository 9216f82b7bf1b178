#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// A straight move of the node's position from where it is when the action starts. A move made
/// meanwhile by others (a collision, another move, the game) is kept and shifts the rest of the path.
class MoveAlongLine : public ActionInterval {
public:
    void update(double t) override;

protected:
    MoveAlongLine() = default;
    /// Called from startWithTarget with the node's position and where the path ends.
    void beginPath(Vec2 from, Vec2 to);

private:
    Vec2 from_;
    Vec2 to_;
    Vec2 previous_;
    Vec2 pushed_;
};

/// Moves the node's position to a point.
class MoveTo : public MoveAlongLine {
public:
    static Ref<MoveTo> create(double durationSeconds, Vec2 to) {
        return createInitialized<MoveTo>(durationSeconds, to);
    }
    void startWithTarget(Node* target) override;

protected:
    MoveTo() = default;
    bool init(double durationSeconds, Vec2 to) {
        setDuration(durationSeconds);
        to_ = to;
        return true;
    }

private:
    Vec2 to_;
};

/// Moves the node's position by an offset.
class MoveBy : public MoveAlongLine {
public:
    static Ref<MoveBy> create(double durationSeconds, Vec2 delta) {
        return createInitialized<MoveBy>(durationSeconds, delta);
    }
    void startWithTarget(Node* target) override;

protected:
    MoveBy() = default;
    bool init(double durationSeconds, Vec2 delta) {
        setDuration(durationSeconds);
        delta_ = delta;
        return true;
    }

private:
    Vec2 delta_;
};

} // namespace engine
