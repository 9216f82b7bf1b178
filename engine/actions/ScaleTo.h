/*
 * Holds the start and end scale of a timed scaling, one pair per axis; the uniform create uses its
 * single value for both axes.
 */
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
        return createInitialized<ScaleTo>(durationSeconds, sx, sy);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    ScaleTo() = default;
    bool init(double durationSeconds, float sx, float sy) {
        setDuration(durationSeconds);
        toX_ = sx;
        toY_ = sy;
        return true;
    }

private:
    // Factors, where 1 leaves the size as it is. init sets only the end pair.
    float fromX_ = 1, fromY_ = 1;
    float toX_ = 1, toY_ = 1;
};

} // namespace engine
