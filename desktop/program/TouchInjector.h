#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

namespace hanatama {

/// Fingers of code's own: presses, moves and releases queued on the scene controller as touches, the
/// way a finger on the screen arrives. Taps are spread over frames so buttons see a press, then a
/// release. Positions are design points.
class TouchInjector {
public:
    /// Ids of their own, clear of the mouse (0) and of real fingers (from 1 up).
    explicit TouchInjector(int firstId) : nextId_(firstId), firstId_(firstId) {}

    /// A new finger down; returns its id.
    int press(engine::Vec2 at);
    void move(int id, engine::Vec2 to);
    void release(int id);
    /// Press now, release `holdFrames` frames later (counted by advanceFrame).
    void tap(engine::Vec2 at, int holdFrames = 2);
    /// Releases every finger it holds down.
    void releaseAll();
    /// Once per frame, before the frame runs: due releases are queued.
    void advanceFrame();
    bool hasPendingTaps() const { return !taps_.empty(); }

private:
    struct PendingRelease {
        int id;
        int framesLeft;
    };
    std::vector<engine::Vec2> down_;
    std::vector<int> downIds_;
    std::vector<PendingRelease> taps_;
    int nextId_;
    int firstId_;
};

} // namespace hanatama
