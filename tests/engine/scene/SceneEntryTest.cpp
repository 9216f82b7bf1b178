/*
 * Checks when nodes are told that their scene has finished entering: at once for a plain cut, and
 * at the last frame of a cross-fade. Probe nodes log their name together with the controller's
 * frame count, so an entry such as "child@30" gives both the listener and the moment. The expected
 * stamps depend on the count starting from zero.
 */
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

class SceneEntry : public testing_support::EngineFixture {};

/// Notes the frame in which it heard that its entry was complete.
class EntryProbe : public Node {
public:
    static Ref<EntryProbe> create(std::vector<std::string>* log, std::string name) {
        return createInitialized<EntryProbe>(log, std::move(name));
    }
    void onEnterTransitionDidFinish() override {
        // The base class handles the event first, and only then is it logged.
        Node::onEnterTransitionDidFinish();
        log_->push_back(getName() + "@" + std::to_string(SceneController::shared().getFrameCount()));
    }

protected:
    EntryProbe() = default;
    using Node::init;
    bool init(std::vector<std::string>* log, std::string name) {
        log_ = log;
        setName(std::move(name));
        return Node::init();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(SceneEntry, ANewSceneHearsItsEntryEndOnceWhenItsCrossFadeEndsOrAtOnceWithoutOne) {
    struct Case {
        const char* name;
        double fadeSeconds;
        // The cut has logged by the time replaceScene() returns; the fade has logged nothing yet.
        Log afterReplace;
        Log afterFade; // after 30 more frames
    };
    for (const Case& c :
         {Case{"cut", 0, {"child@0"}, {"child@0"}}, Case{"half-second fade", 0.5, {}, {"child@30"}}}) {
        SCOPED_TRACE(c.name);
        Log log;
        Ref<Scene> next = Scene::create();
        next->addChild(EntryProbe::create(&log, "child"));
        controller().replaceScene(next, c.fadeSeconds);
        EXPECT_EQ(log, c.afterReplace);
        // One frame short of the 30 that a 0.5 s fade takes.
        step(29);
        EXPECT_EQ(log, c.afterReplace) << "not before the fade's last frame";
        // Runs on well past the fade, 60 frames in all, so a second notice would show up as an
        // extra entry.
        step(31);
        EXPECT_EQ(log, c.afterFade);
        scene = next;
        // Sets the frame count back to zero, so the next case's stamps do not depend on this one.
        controller().reset();
        controller().runWithScene(scene);
    }
}

TEST_F(SceneEntry, NodesAddedLaterHearItWhenTheirTreeHasFinishedEntering) {
    Log log;
    controller().runWithScene(Scene::create());
    Ref<Scene> next = Scene::create();
    controller().replaceScene(next, 0.25); // 15 frames
    step();
    next->addChild(EntryProbe::create(&log, "during"));
    EXPECT_EQ(log, Log{});
    // With the step above this makes 15 frames, the fade's last.
    step(14);
    EXPECT_EQ(log, Log{"during@15"});
    next->addChild(EntryProbe::create(&log, "after"));
    // Heard inside addChild() itself, as no step lies between: the stamp is still 15.
    EXPECT_EQ(log, (Log{"during@15", "after@15"}));
    Ref<Node> detached = Node::create();
    detached->addChild(EntryProbe::create(&log, "outside"));
    EXPECT_EQ(log.size(), 2u) << "a tree outside the scene has not entered";
}

TEST_F(SceneEntry, AFadeCutShortByAnotherReplacementLeavesTheCutSceneUnfinished) {
    Log log;
    Ref<Scene> cut = Scene::create();
    cut->addChild(EntryProbe::create(&log, "cut"));
    controller().replaceScene(cut, 0.5);
    step(5);
    Ref<Scene> last = Scene::create();
    last->addChild(EntryProbe::create(&log, "last"));
    controller().replaceScene(last);
    // More than the 25 frames the first fade had left, so a late notice for the cut scene would
    // appear here.
    step(40);
    EXPECT_EQ(log, Log{"last@5"});
}

TEST_F(SceneEntry, RunWithSceneFinishesTheEntryAtOnce) {
    Log log;
    controller().reset();
    Ref<Scene> first = Scene::create();
    first->addChild(EntryProbe::create(&log, "first"));
    controller().runWithScene(first);
    EXPECT_EQ(log, Log{"first@0"});
}

} // namespace
