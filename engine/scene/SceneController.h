#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Scene;

/// Owns the running scene and runs frames, in this order: queued touches are dispatched, tasks posted
/// to the main thread run, actions step, per-frame updates run, the scene's world (physics) steps, the
/// store commits the frame's writes, the frame is drawn.
///
/// Frames come from a real clock (`runRealTime`) or from code stepping fixed frames (`stepFrame`), so
/// tests and headless runs are repeatable.
///
/// A detached node is never released at once: the controller holds it until the end of the next frame
/// (after the frame is drawn), wherever it was detached. During a frame that is the running frame; between
/// frames (a custom event the host dispatches, a lifecycle call) it is the frame after. So the handler
/// that removed a node, or its own screen, may go on using it until it returns. `end` and `reset` finish
/// the run and release what waits.
class SceneController {
public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1136;

    static SceneController& shared();

    // --- view ---------------------------------------------------------------------------------------
    /// The screen in pixels; the visible size follows it.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    /// Fixed width: the design width always maps to the frame width; the visible height follows the
    /// frame's aspect ratio.
    void setDesignResolutionSize(Size design);
    Size getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {}; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // --- scenes -------------------------------------------------------------------------------------
    void runWithScene(Ref<Scene> scene);
    /// With a fade length above 0 the new scene fades in over the old for that long; the old one is then
    /// cleaned up and released. Touches are held back during the fade.
    void replaceScene(Ref<Scene> scene, double fadeSeconds = 0);
    /// The scene that runs (during a cross-fade, the incoming one).
    Scene* getRunningScene() const { return running_.get(); }

    /// Paused: frames are drawn but actions, updates and physics wait. Touches, posted tasks and frame
    /// hooks go on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    /// Stopped: no frames are counted or drawn and touches wait, but every `stepFrame` still runs the
    /// posted tasks (download results, the host's answers, audio ends) and the frame hooks, and commits
    /// the store, so the game hears the outside world while, say, a video plays over it.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Ends the run: the scenes are cleaned up and the store commits. The real-time loop returns.
    void end();
    bool hasEnded() const { return ended_; }

    // --- frames -------------------------------------------------------------------------------------
    /// Touches are taken on a grid of this many steps per design point.
    static constexpr float kTouchGrid = 16;
    /// The point is taken to the nearest step of the touch grid.
    void queueTouch(TouchPhase phase, int id, Vec2 designPoint);
    /// Sees every queued touch as its frame takes it, in order, before it is dispatched (a recorder of
    /// games); empty for none.
    void setTouchObserver(std::function<void(TouchPhase, int id, Vec2 designPoint)> observer) {
        touchObserver_ = std::move(observer);
    }
    /// One frame of `dtSeconds` (tests and headless runs use 1/60); while stopped, only the posted
    /// tasks, hooks and the store's commit.
    void stepFrame(double dtSeconds);
    /// Runs frames at the animation interval until `end`, each step a whole number of milliseconds
    /// of the real clock (so a recorded game stores it in a byte). `pollInput` runs before every frame to
    /// queue input; it returns false when the user closed the program.
    void runRealTime(const std::function<bool()>& pollInput);
    std::uint64_t getFrameCount() const { return frame_; }
    /// The next drawn frame leaves the tasks posted from other threads to the frame after it, so the
    /// scene that has just started is shown once before, say, an instant download's answer replaces
    /// it (and the first frame does not wait for the scene that replaces it).
    void showNextFrameFirst() { showBeforeTasks_ = true; }
    /// When the renderer last finished a frame (drew and showed it); the clock's epoch before any.
    std::chrono::steady_clock::time_point getLastDrawTime() const { return lastDrawn_; }
    /// How long the last drawn frame took, from its start to its picture shown.
    std::chrono::steady_clock::duration getLastFrameWorkTime() const { return lastWorkTime_; }

    /// A per-frame call for engine modules that keep a clock of their own (the silent audio backend).
    /// Hooks run after the per-frame updates, also while paused, in the order they were added, and
    /// outlive reset(). Returns the key that removes the hook.
    int addFrameHook(std::function<void(double dtSeconds)> hook);
    void removeFrameHook(int key);

    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    FrameRenderer* getRenderer() const { return renderer_; }

    ActionManager& getActionManager() { return actions_; }
    Scheduler& getScheduler() { return scheduler_; }
    EventDispatcher& getEventDispatcher() { return events_; }

    /// Drops scenes, actions, updates, listeners, queued touches and tasks, and resets the state, so each
    /// test starts clean. The store is left alone.
    void reset();

    /// Called by a parent with the reference it held to a child it just detached: kept until the end of
    /// the running frame, or of the next one when no frame runs.
    void releaseAfterFrame(Ref<Node> detached);

private:
    /// Marks code that runs as part of a frame (or of a stopped step): the nodes waiting for release
    /// are released when the outermost scope closes.
    class FrameScope {
    public:
        explicit FrameScope(SceneController& controller);
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;

    private:
        SceneController& controller_;
    };

    SceneController();
    void runFrameHooks(double dtSeconds);
    void tellPicturesWhetherDrawn();
    void releaseDetached();
    void retire(Ref<Scene> scene);
    void dispatchQueuedTouches();
    void finishTransition();
    void draw();

    struct QueuedTouch {
        TouchPhase phase;
        int id;
        Vec2 location;
    };

    Size frameSize_{640, 1136};
    Size designSize_{kDesignWidth, kDesignHeight};
    Size visibleSize_{kDesignWidth, kDesignHeight};
    double animationInterval_ = 1.0 / 60.0;

    Ref<Scene> running_;
    Ref<Scene> outgoing_;
    double fadeElapsed_ = 0;
    double fadeDuration_ = 0;

    bool paused_ = false;
    bool animating_ = true;
    bool ended_ = false;
    std::uint64_t frame_ = 0;
    bool showBeforeTasks_ = false;
    std::chrono::steady_clock::time_point lastDrawn_;
    std::chrono::steady_clock::time_point lastStarted_;
    std::chrono::steady_clock::duration lastWorkTime_{};

    struct FrameHook {
        int key;
        std::function<void(double)> hook;
    };
    std::vector<FrameHook> frameHooks_;
    int nextFrameHookKey_ = 0;

    std::vector<QueuedTouch> queuedTouches_;
    std::function<void(TouchPhase, int, Vec2)> touchObserver_;
    std::vector<Ref<Touch>> activeTouches_;

    int frameDepth_ = 0;
    std::vector<Ref<Node>> detached_;

    FrameRenderer* renderer_ = nullptr;
    ActionManager actions_;
    Scheduler scheduler_;
    EventDispatcher events_;
};

} // namespace engine
