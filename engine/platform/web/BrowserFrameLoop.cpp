/*
 * Runs the scene controller from the page's animation frames. A Loop on the heap carries the
 * callbacks and the last time from one call of frame to the next, since runBrowserFrames has
 * returned by then. The call that finds the controller ended stops the loop and frees it.
 */
#include "engine/platform/web/BrowserFrameLoop.h"

#include "engine/scene/SceneController.h"

#include <algorithm>
#include <emscripten/emscripten.h>

namespace engine {

namespace {

struct Loop {
    std::function<bool()> beforeFrame;
    std::function<void()> afterFrame;
    std::function<void()> onEnd;
    double lastMs = 0;
};

void frame(void* state) {
    auto* loop = static_cast<Loop*>(state);
    SceneController& controller = SceneController::shared();
    if (!controller.hasEnded() && !loop->beforeFrame()) {
        controller.end();
    }
    if (!controller.hasEnded()) {
        const double now = emscripten_get_now();
        // A lastMs of 0 marks the first frame, which runs for one animation interval. Later, a gap
        // of 20 ms gives 0.02 and one of 3000 ms is cut to 0.25.
        const double dt = loop->lastMs == 0 ? controller.getAnimationInterval()
                                            : std::min((now - loop->lastMs) / 1000.0, 0.25);
        loop->lastMs = now;
        controller.stepFrame(dt);
        loop->afterFrame();
    }
    // Tested again because the game can end in the step above as well as before it.
    if (controller.hasEnded()) {
        emscripten_cancel_main_loop();
        // Moved out first, because deleting the loop destroys its members.
        std::function<void()> onEnd = std::move(loop->onEnd);
        delete loop;
        if (onEnd) {
            onEnd();
        }
    }
}

} // namespace

void runBrowserFrames(std::function<bool()> beforeFrame, std::function<void()> afterFrame,
                      std::function<void()> onEnd) {
    auto* loop = new Loop{std::move(beforeFrame), std::move(afterFrame), std::move(onEnd)};
    // 0: the page's own rate (its animation frames); no simulated infinite loop, so this returns.
    emscripten_set_main_loop_arg(frame, loop, 0, 0);
}

} // namespace engine
