/*
 * Drives the engine's frame loop by hand and checks what runs in a frame, in which order, and what
 * still runs while the game is held. A test schedules updates or posts tasks, calls step(), then
 * compares a log, a counter or the scenes handed to a recording renderer. The real-time tests give
 * control to runRealTime() instead and end it by returning false from the poll callback.
 * Controller and task queue are shared singletons, so callbacks that capture a test's locals must
 * have run or been removed before those locals die.
 */
#include "engine/base/MainThreadQueue.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class FrameLoop : public testing_support::EngineFixture {};

/// Records the order in which its updates run.
class Recorder : public Node {
public:
    static Ref<Recorder> create(std::vector<std::string>* log, std::string name) {
        return createInitialized<Recorder>(log, std::move(name));
    }
    // The name is logged before the hook runs, so an update that changes the schedule is recorded
    // ahead of anything its hook causes.
    void update(float) override {
        log_->push_back(getName());
        if (auto once = onUpdate) { // a copy: the call may replace onUpdate
            once();
        }
    }
    // Optional; when empty, the update only logs. It stays set from frame to frame, so a hook
    // meant for one frame has to clear itself.
    std::function<void()> onUpdate;

protected:
    Recorder() = default;
    using Node::init;
    bool init(std::vector<std::string>* log, std::string name) {
        log_ = log;
        setName(std::move(name));
        return Node::init();
    }

private:
    // Borrowed from the test, so the vector must outlive the node's last update.
    std::vector<std::string>* log_ = nullptr;
};

/// Notes what each frame would draw.
class RecordingRenderer : public FrameRenderer {
public:
    void renderFrame(const std::vector<SceneLayerToDraw>& scenes) override { frames.push_back(scenes); }
    // One entry per drawn frame, so the size counts drawn frames and back() is the latest one.
    std::vector<std::vector<SceneLayerToDraw>> frames;
};

TEST_F(FrameLoop, UpdatesRunInSchedulingOrderAndNewOnesWaitAFrame) {
    std::vector<std::string> log;
    Ref<Recorder> b = Recorder::create(&log, "b");
    Ref<Recorder> a = Recorder::create(&log, "a");
    Ref<Recorder> c = Recorder::create(&log, "c");
    // The tree order is a, b, c while the updates are scheduled b, then a. The expected log can
    // therefore only come from the scheduling order.
    for (Node* n : {a.get(), b.get(), c.get()}) {
        scene->addChild(n);
    }
    b->scheduleUpdate();
    a->scheduleUpdate();
    a->onUpdate = [&] {
        c->scheduleUpdate();   // waits for the next frame
        b->unscheduleUpdate(); // b already ran this frame; it does not run again
        // Clearing the hook from inside its own call works because update() runs a copy. Left set,
        // it would schedule and unschedule again in the second frame.
        a->onUpdate = nullptr;
    };
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    log.clear();
    step();
    // b was unscheduled in the first frame, and c, scheduled during it, now runs behind the older
    // a.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(FrameLoop, ANodeRemovedByAnotherUpdateIsNotUpdatedAgain) {
    std::vector<std::string> log;
    Ref<Recorder> killer = Recorder::create(&log, "killer");
    Ref<Recorder> victim = Recorder::create(&log, "victim");
    scene->addChild(killer);
    scene->addChild(victim);
    killer->scheduleUpdate();
    victim->scheduleUpdate();
    Recorder* raw = victim.get();
    victim.reset(); // only the scene owns it now
    // The victim is captured as a raw pointer because a Ref in the closure would keep it alive and
    // defeat the test.
    killer->onUpdate = [raw, k = killer.get()] {
        raw->removeFromParent(); // frees the victim, which is due later in this very frame
        k->onUpdate = nullptr;
    };
    step(2);
    // Two frames give two killer entries. A victim entry would mean that the first frame still ran
    // an update whose node had already left the tree.
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "killer"}));
}

TEST_F(FrameLoop, PostedTasksRunAtTheStartOfTheNextFrameBeforeActions) {
    std::vector<std::string> log;
    Ref<Recorder> r = Recorder::create(&log, "update");
    scene->addChild(r);
    r->scheduleUpdate();
    MainThreadQueue::shared().post([&] { log.push_back("task"); });
    // post() only queues: had it run the task on the spot, the log would already hold an entry.
    EXPECT_TRUE(log.empty());
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"task", "update"}));
}

TEST_F(FrameLoop, AFrameShownFirstLeavesThePostedTasksToTheNextFrame) {
    RecordingRenderer renderer;
    std::vector<std::string> log;
    MainThreadQueue::shared().post([&] { log.push_back("task"); });
    controller().showNextFrameFirst();
    step(); // nothing drawn without a renderer: the task runs, the hold waits for a drawn frame
    EXPECT_EQ(log, std::vector<std::string>{"task"});
    controller().setRenderer(&renderer);
    MainThreadQueue::shared().post([&] { log.push_back("answer"); });
    step();
    // The held frame is drawn while "answer" is still in the queue, so one frame is recorded and
    // the log is unchanged. The step after it runs the task.
    EXPECT_EQ(renderer.frames.size(), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"task"});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"task", "answer"}));
    MainThreadQueue::shared().post([&] { log.push_back("later"); });
    step(); // once only
    EXPECT_EQ(log, (std::vector<std::string>{"task", "answer", "later"}));
    controller().setRenderer(nullptr);
}

TEST_F(FrameLoop, ACrossFadeDrawsTheNewSceneOverTheOldThenReleasesTheOld) {
    RecordingRenderer renderer;
    controller().setRenderer(&renderer);
    Ref<Node> oldChild = addNode();
    int oldUpdates = 0;
    oldChild->schedule([&](float) { ++oldUpdates; }, "tick");
    Scene* oldScene = scene.get();
    // Drops the fixture's reference, which would otherwise keep the old scene alive past the fade
    // and hide its release. oldChild stays referenced so that it can be questioned afterwards.
    scene.reset();

    Ref<Scene> next = Scene::create();
    controller().replaceScene(next, 0.5);
    EXPECT_EQ(controller().getRunningScene(), next.get());
    // A fade of 0.5 s takes 30 frames of 1/60 s, so 15 steps reach the middle and the new scene's
    // opacity is 0.5.
    step(15);
    // Asserted, not just expected, because the next lines index both entries.
    ASSERT_EQ(renderer.frames.back().size(), 2u);
    EXPECT_EQ(renderer.frames.back()[0].scene, oldScene);
    EXPECT_EQ(renderer.frames.back()[1].scene, next.get());
    EXPECT_NEAR(renderer.frames.back()[1].opacity, 0.5, 1e-3);
    step(15);
    EXPECT_EQ(renderer.frames.back().size(), 1u);
    EXPECT_FALSE(oldChild->isRunning());
    EXPECT_EQ(controller().getScheduler().isScheduled(oldChild.get(), "tick"), false);
    EXPECT_EQ(oldChild->getScene(), nullptr); // the old scene is gone, its children detached
    // The old scene may go on updating during the fade, so the count is taken at its end and only
    // growth after that is an error.
    const int updatesAtEnd = oldUpdates;
    step(5);
    EXPECT_EQ(oldUpdates, updatesAtEnd);
    // Hands the running scene to the fixture, whose own reference was dropped above.
    scene = next;
}

TEST_F(FrameLoop, PauseHoldsTheGameWhileStopAnimationHoldsTheFrames) {
    RecordingRenderer renderer;
    controller().setRenderer(&renderer);
    Ref<Node> n = addNode();
    // Each update moves the node by one, so its x position counts the updates that ran.
    n->schedule([&](float) { n->setPositionX(n->getPositionX() + 1); }, "walk");
    controller().pause();
    step(3);
    EXPECT_EQ(n->getPositionX(), 0);
    // A paused game is still drawn: three steps, three frames, no updates.
    EXPECT_EQ(renderer.frames.size(), 3u);
    controller().resume();
    controller().stopAnimation();
    step(3);
    // Still three, since stopped animation draws nothing.
    EXPECT_EQ(renderer.frames.size(), 3u);
    controller().startAnimation();
    step();
    // Exactly one update: the six held steps are not caught up after resuming.
    EXPECT_EQ(n->getPositionX(), 1);
}

TEST_F(FrameLoop, PostedTasksAndHooksGoOnWhilePausedOrStopped) {
    struct Case {
        const char* name;
        std::function<void()> hold;
        // The frame count after two steps: pausing goes on counting, stopping does not.
        std::uint64_t framesCounted;
    };
    const std::vector<Case> cases = {
        {"paused", [] { controller().pause(); }, 2},
        {"stopped", [] { controller().stopAnimation(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lifts the previous case's hold and sets the frame count back to zero, which
        // framesCounted relies on.
        controller().reset();
        Ref<Scene> held = Scene::create();
        controller().runWithScene(held);
        Ref<Node> n = addNode(held);
        int updates = 0;
        n->schedule([&](float) { ++updates; }, "tick");
        double hookSeconds = 0;
        int hook = controller().addFrameHook([&](double dt) { hookSeconds += dt; });
        c.hold();
        std::vector<std::string> answers;
        // What the host does while a video plays: answers arrive as posted tasks, some posting more.
        MainThreadQueue::shared().post([&] {
            answers.push_back("opened");
            // Posted from within a running task. The two steps below leave room for it to run in
            // the same frame or in the next.
            MainThreadQueue::shared().post([&] { answers.push_back("rewarded"); });
        });
        step(2);
        EXPECT_EQ(answers, (std::vector<std::string>{"opened", "rewarded"}));
        // Hooks get the full frame time, 2 × kFrame in all, although the held scheduler runs no
        // update.
        EXPECT_NEAR(hookSeconds, 2 * kFrame, 1e-9);
        EXPECT_EQ(updates, 0);
        EXPECT_EQ(controller().getFrameCount(), c.framesCounted);
        // The hook writes to hookSeconds, a local of this pass, so it has to go before the pass
        // ends.
        controller().removeFrameHook(hook);
    }
}

TEST_F(FrameLoop, TheRealTimeLoopRunsPostedTasksWhileStopped) {
    controller().stopAnimation();
    bool answered = false;
    MainThreadQueue::shared().post([&] { answered = true; });
    int polls = 0;
    // The loop ends at the first poll after the task has run. The limit of 50 polls keeps a task
    // that does not run from hanging the test.
    controller().runRealTime([&] { return !answered && ++polls <= 50; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(controller().getFrameCount(), 0u);
}

TEST_F(FrameLoop, VisibleSizeFollowsTheScreenWithAFixedWidth) {
    controller().setFrameSize({1080, 1920});
    EXPECT_EQ(controller().getVisibleSize().width, 640);
    // The width is held at 640, so the height follows the screen's shape: 1920 × 640 / 1080 ≈
    // 1137.78.
    EXPECT_NEAR(controller().getVisibleSize().height, 1137.78f, 0.01f);
    controller().setFrameSize({640, 960});
    EXPECT_EQ(controller().getVisibleSize(), Size(640, 960));
}

TEST_F(FrameLoop, TheRealTimeLoopRunsUntilTheUserQuitsAndMeasuresTime) {
    Ref<Node> n = addNode();
    double total = 0;
    n->schedule([&](float dt) { total += dt; }, "clock");
    // A frame every 5 ms keeps the real waiting short.
    controller().setAnimationInterval(1.0 / 200.0);
    int polls = 0;
    // The poll is true five times and false at the sixth, which gives five counted frames.
    controller().runRealTime([&] { return ++polls <= 5; });
    EXPECT_TRUE(controller().hasEnded());
    EXPECT_EQ(controller().getFrameCount(), 5u);
    EXPECT_GT(total, 0.0);            // real time passed between frames
    EXPECT_EQ(n->isRunning(), false); // ending cleaned the scene up
}

TEST_F(FrameLoop, AScheduledCallbackKeepsItsOwnStateFromFrameToFrame) {
    Ref<Node> n = addNode();
    std::vector<int> seen;
    // The counter lives inside the closure. If each frame called a fresh copy of the callback,
    // seen would be 1, 1, 1.
    n->schedule([&seen, count = 0](float) mutable { seen.push_back(++count); }, "count");
    step(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

} // namespace
