#include "engine/scene/SceneController.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

SceneController& SceneController::shared() {
    // Never destroyed: nodes released at exit still reach the managers from their destructors.
    static SceneController* instance = new SceneController();
    return *instance;
}

SceneController::SceneController() = default;

void SceneController::setFrameSize(Size pixels) {
    // A size with a zero or negative side is ignored, which keeps the division by the frame width
    // below valid.
    if (pixels.width > 0 && pixels.height > 0) {
        frameSize_ = pixels;
        setDesignResolutionSize(designSize_);
    }
}

void SceneController::setDesignResolutionSize(Size design) {
    designSize_ = design;
    // Only the design width shapes the result. With a design width of 640 and a frame of 1280 x
    // 1920, the visible height is 640 * 1920 / 1280 = 960.
    visibleSize_ = {design.width, design.width * frameSize_.height / frameSize_.width};
}

void SceneController::runWithScene(Ref<Scene> scene) {
    // With a scene already running this becomes a replacement without a fade; a null scene ends up
    // there too and is ignored.
    if (running_ || !scene) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    events_.setSceneRoot(running_.get());
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void SceneController::replaceScene(Ref<Scene> scene, double fadeSeconds) {
    if (!scene || scene == running_) {
        return;
    }
    if (outgoing_) {
        // A new replacement cuts the running fade short; the scene it brought in leaves unfinished.
        retire(std::move(outgoing_));
        fadeElapsed_ = fadeDuration_ = 0;
    }
    Ref<Scene> old = std::move(running_);
    running_ = std::move(scene);
    events_.setSceneRoot(running_.get());
    // The new scene enters before the old one exits, so for a while both are entered; code in
    // onEnter already gets the new scene from getRunningScene.
    running_->onEnter();
    if (old && fadeSeconds > 0) {
        outgoing_ = std::move(old);
        fadeElapsed_ = 0;
        fadeDuration_ = fadeSeconds;
        return;
    }
    retire(std::move(old));
    running_->onEnterTransitionDidFinish();
}

void SceneController::finishTransition() {
    // Moved out before the exit calls, so that code they run no longer finds a fade in progress.
    Ref<Scene> old = std::move(outgoing_);
    fadeElapsed_ = fadeDuration_ = 0;
    retire(std::move(old));
    if (running_) {
        Ref<Scene> scene = running_;
        scene->onEnterTransitionDidFinish();
    }
}

void SceneController::retire(Ref<Scene> scene) {
    if (scene) {
        scene->onExit();
        scene->cleanup();
        releaseAfterFrame(std::move(scene));
    }
}

void SceneController::tellPicturesWhetherDrawn() {
    TextureCache::shared().setDrawing(renderer_ && renderer_->drawsFrames());
}

void SceneController::releaseAfterFrame(Ref<Node> detached) {
    if (detached) {
        detached_.push_back(std::move(detached));
    }
}

void SceneController::releaseDetached() {
    // Releasing may free nodes whose destructors detach others: those go in the same sweep.
    while (!detached_.empty()) {
        std::vector<Ref<Node>> batch;
        batch.swap(detached_);
    }
}

SceneController::FrameScope::FrameScope(SceneController& controller) : controller_(controller) {
    if (controller_.frameDepth_++ == 0) {
        controller_.tellPicturesWhetherDrawn();
    }
}

SceneController::FrameScope::~FrameScope() {
    if (--controller_.frameDepth_ == 0) {
        controller_.releaseDetached();
        controller_.tellPicturesWhetherDrawn();     // the renderer may have changed during the frame
        TextureCache::shared().releaseAfterFrame(); // after the sweep, which lets pictures go
    }
}

void SceneController::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    retire(std::move(outgoing_));
    fadeElapsed_ = fadeDuration_ = 0;
    events_.setSceneRoot(nullptr);
    retire(std::move(running_));
    if (frameDepth_ == 0) {
        releaseDetached(); // no frame follows to do it
    }
    // A failed commit has reported itself; the store keeps the writes and tries again when it closes.
    static_cast<void>(KeyValueStore::shared().commit());
}

void SceneController::queueTouch(TouchPhase phase, int id, Vec2 designPoint) {
    // On a sixteenth of a point, finer than a pixel of any screen: a recorded game keeps each touch
    // in a few bytes.
    auto grid = [](float v) { return std::round(v * kTouchGrid) / kTouchGrid; };
    queuedTouches_.push_back({phase, id, {grid(designPoint.x), grid(designPoint.y)}});
}

void SceneController::dispatchQueuedTouches() {
    std::vector<QueuedTouch> batch;
    batch.swap(queuedTouches_);
    for (const QueuedTouch& q : batch) {
        if (touchObserver_) {
            touchObserver_(q.phase, q.id, q.location);
        }
        auto it = std::find_if(activeTouches_.begin(), activeTouches_.end(),
                               [&](const Ref<Touch>& t) { return t->getId() == q.id; });
        if (q.phase == TouchPhase::Began) {
            if (it != activeTouches_.end()) {
                continue; // a second down for a finger already down
            }
            Ref<Touch> touch = Touch::create(q.id, q.location);
            activeTouches_.push_back(touch);
            if (!outgoing_) {
                events_.dispatchTouch(TouchPhase::Began, touch.get());
            }
            continue;
        }
        if (it == activeTouches_.end()) {
            continue;
        }
        Ref<Touch> touch = *it;
        touch->moveTo(q.location);
        if (q.phase != TouchPhase::Moved) {
            activeTouches_.erase(it);
        }
        // During a fade touches are held back, but an end still releases the claims made before it.
        if (!outgoing_ || q.phase != TouchPhase::Moved) {
            events_.dispatchTouch(q.phase, touch.get());
        }
    }
}

void SceneController::stepFrame(double dtSeconds) {
    if (ended_) {
        return;
    }
    FrameScope scope(*this);
    if (!animating_) {
        MainThreadQueue::shared().runPending();
        runFrameHooks(dtSeconds);
        static_cast<void>(KeyValueStore::shared().commit()); // a failure keeps the writes for later
        return;
    }
    ++frame_;
    lastStarted_ = std::chrono::steady_clock::now();
    actions_.beginFrame(frame_);
    scheduler_.beginFrame(frame_);

    dispatchQueuedTouches();
    if (showBeforeTasks_ && renderer_) {
        showBeforeTasks_ = false;
    } else {
        MainThreadQueue::shared().runPending();
    }
    if (!paused_) {
        actions_.update(dtSeconds);
        scheduler_.update(static_cast<float>(dtSeconds));
        if (running_) {
            Ref<Scene> scene = running_;
            if (SceneWorld* world = scene->getWorld()) {
                world->step(static_cast<float>(dtSeconds));
            }
        }
        if (outgoing_) {
            fadeElapsed_ += dtSeconds;
            if (fadeElapsed_ + kActionTimeEpsilon >= fadeDuration_) {
                finishTransition();
            }
        }
    }
    runFrameHooks(dtSeconds);
    // A failed commit has reported itself and keeps the frame's writes for the next frame.
    static_cast<void>(KeyValueStore::shared().commit());
    draw();
}

void SceneController::runFrameHooks(double dtSeconds) {
    // By key: a hook may add or remove hooks; a removed one does not run again.
    std::vector<int> keys;
    for (const FrameHook& h : frameHooks_) {
        keys.push_back(h.key);
    }
    for (int key : keys) {
        auto it = std::find_if(frameHooks_.begin(), frameHooks_.end(),
                               [key](const FrameHook& h) { return h.key == key; });
        if (it != frameHooks_.end()) {
            std::function<void(double)> hook = it->hook; // a copy: the hook may remove itself
            hook(dtSeconds);
        }
    }
}

int SceneController::addFrameHook(std::function<void(double)> hook) {
    // Keys start at 1 and the counter survives reset, so a key handed out earlier does not come to
    // name a newer hook.
    int key = ++nextFrameHookKey_;
    frameHooks_.push_back({key, std::move(hook)});
    return key;
}

void SceneController::removeFrameHook(int key) {
    std::erase_if(frameHooks_, [key](const FrameHook& h) { return h.key == key; });
}

void SceneController::draw() {
    if (!renderer_) {
        return;
    }
    std::vector<SceneLayerToDraw> layers;
    if (outgoing_) {
        layers.push_back({outgoing_.get(), 1.0f});
        layers.push_back({running_.get(), static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_))});
    } else if (running_) {
        layers.push_back({running_.get(), 1.0f});
    }
    renderer_->renderFrame(layers);
    lastDrawn_ = std::chrono::steady_clock::now();
    lastWorkTime_ = lastDrawn_ - lastStarted_;
}

void SceneController::runRealTime(const std::function<bool()>& pollInput) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // The game's clock, and the whole milliseconds of it stepped so far: each step is the change
    // of the rounded clock, so none drifts from the real one.
    double clockSeconds = 0;
    std::int64_t steppedMilliseconds = 0;
    while (!ended_) {
        if (!pollInput()) {
            end();
            break;
        }
        auto now = Clock::now();
        // A long stall (a debugger, a suspended laptop) must not make actions jump.
        clockSeconds += std::min(std::chrono::duration<double>(now - last).count(), 0.25);
        last = now;
        const std::int64_t milliseconds = std::llround(clockSeconds * 1000);
        const double dt = static_cast<double>(milliseconds - steppedMilliseconds) / 1000;
        steppedMilliseconds = milliseconds;
        stepFrame(dt);
        if (!animating_) {
            // Nothing is drawn: only posted tasks and hooks run, often enough to answer promptly.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (renderer_ && renderer_->waitsForDisplay()) {
            continue;
        }
        auto next = now + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(animationInterval_));
        std::this_thread::sleep_until(next);
    }
}

void SceneController::reset() {
    queuedTouches_.clear();
    activeTouches_.clear();
    MainThreadQueue::shared().clear();
    events_.setSceneRoot(nullptr);
    Ref<Scene> old = std::move(outgoing_);
    Ref<Scene> current = std::move(running_);
    for (Scene* s : {old.get(), current.get()}) {
        if (s) {
            s->onExit();
            s->cleanup();
        }
    }
    old.reset();
    current.reset();
    releaseDetached();
    actions_.clear();
    scheduler_.clear();
    events_.removeAllEventListeners();
    renderer_ = nullptr;
    TextureCache::shared().setDrawing(true); // as at the start, till a frame says otherwise
    paused_ = false;
    animating_ = true;
    ended_ = false;
    frame_ = 0;
    showBeforeTasks_ = false;
    actions_.beginFrame(0);
    scheduler_.beginFrame(0);
    frameSize_ = {640, 1136};
    setDesignResolutionSize({kDesignWidth, kDesignHeight});
    animationInterval_ = 1.0 / 60.0;
}

} // namespace engine
