/*
 * Keeps the two end colours of a timed colour change; the end is fixed at creation, the start is
 * read from the node when the action starts.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Changes the node's colour to a value.
class TintTo : public ActionInterval {
public:
    static Ref<TintTo> create(double durationSeconds, Color3B color) {
        return createInitialized<TintTo>(durationSeconds, color);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    TintTo() = default;
    bool init(double durationSeconds, Color3B color) {
        setDuration(durationSeconds);
        to_ = color;
        return true;
    }

private:
    // Holds nothing useful until startWithTarget has run.
    Color3B from_;
    Color3B to_;
};

} // namespace engine
