#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Scales the node to a uniform or per-axis scale.
class ScaleTo : public ActionInterval {
public:
    static Ref<ScaleTo> create(double durationSeconds, float scale) {
        return create(durationSeconds, scale, scale);
    }
    static Ref<ScaleTo> create(double durationSeconds, float sx, float sy) {
        return Ref<ScaleTo>::adopt(new ScaleTo(durationSeconds, sx, sy));
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    ScaleTo(double d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1;
    float toX_, toY_;
};

} // namespace engine
