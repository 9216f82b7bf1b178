#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Changes the node's colour to a value.
class TintTo : public ActionInterval {
public:
    static Ref<TintTo> create(double durationSeconds, Color3B color) {
        return Ref<TintTo>::adopt(new TintTo(durationSeconds, color));
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    TintTo(double d, Color3B color) : ActionInterval(d), to_(color) {}
    Color3B from_;
    Color3B to_;
};

} // namespace engine
