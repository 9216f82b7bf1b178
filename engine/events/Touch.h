#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// One finger (or the mouse) from touch-down to touch-up. Locations are in design points, y up.
class Touch : public RefCounted {
public:
    static Ref<Touch> create(int id, Vec2 location) { return createInitialized<Touch>(id, location); }

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

protected:
    Touch() = default;
    bool init(int id, Vec2 location) {
        id_ = id;
        start_ = previous_ = location_ = location;
        return true;
    }

private:
    int id_ = 0;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

} // namespace engine
