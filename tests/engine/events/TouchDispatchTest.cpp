/*
 * Queues touches one at a time, lets the engine's event dispatcher deliver them, and compares what
 * each listener heard with an expected log. A test first builds its probes, each a node in the
 * scene with a one-by-one touch listener tied to it. Then every touch() queues one event and steps
 * the fixture, so that event is handled before the next is queued. The callbacks append to the
 * probe's own log, which the test reads at the end. Tests that replace a callback do so before the
 * first touch.
 */
#include "engine/events/EventListenerTouchOneByOne.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A node with a touch listener that logs what it hears.
struct Probe {
    Ref<Node> node;
    Ref<EventListenerTouchOneByOne> listener;
    // Callback name followed by the touch id, in order of arrival, such as "began1", "moved1",
    // "ended1".
    std::vector<std::string> heard;
};

class TouchDispatch : public testing_support::EngineFixture {
protected:
    // The tests expect the node with the higher z to be asked first. `claims` is what onTouchBegan
    // returns, and `swallows` hides a claimed touch from the listeners below. The returned
    // reference stays valid when more probes are added, because the vector moves only the pointers
    // and not the probes.
    Probe& probe(const std::string& name, int z, bool claims, bool swallows) {
        auto p = std::make_unique<Probe>();
        p->node = Node::create();
        scene->addChild(p->node, z, name);
        p->listener = EventListenerTouchOneByOne::create();
        p->listener->setSwallowTouches(swallows);
        // The callbacks keep this pointer. It has to be taken before p is moved into probes_, and
        // it stays good because the heap object itself does not move.
        Probe* raw = p.get();
        auto note = [raw](const char* what) {
            return [raw, what](Touch* t, Event*) { raw->heard.push_back(what + std::to_string(t->getId())); };
        };
        p->listener->onTouchBegan = [raw, claims](Touch* t, Event*) {
            raw->heard.push_back("began" + std::to_string(t->getId()));
            return claims;
        };
        p->listener->onTouchMoved = note("moved");
        p->listener->onTouchEnded = note("ended");
        p->listener->onTouchCancelled = note("cancelled");
        controller().getEventDispatcher().addEventListenerWithSceneGraphPriority(p->listener, p->node);
        probes_.push_back(std::move(p));
        return *probes_.back();
    }
    // Each call takes a step of its own, so a began and a moved of one finger are never delivered
    // in the same step.
    void touch(TouchPhase phase, int id, Vec2 at = {100, 100}) {
        controller().queueTouch(phase, id, at);
        step();
    }
    using Log = std::vector<std::string>;

private:
    std::vector<std::unique_ptr<Probe>> probes_;
};

TEST_F(TouchDispatch, ASwallowingClaimerOnTopHidesTheTouchFromEverythingBelow) {
    Probe& bottom = probe("bottom", 0, true, false);
    Probe& top = probe("top", 5, true, true);
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Moved, 1);
    touch(TouchPhase::Ended, 1);
    EXPECT_EQ(top.heard, (Log{"began1", "moved1", "ended1"}));
    EXPECT_TRUE(bottom.heard.empty());
}

TEST_F(TouchDispatch, OnlyClaimersHearTheRestOfATouch) {
    Probe& bottom = probe("bottom", 0, true, false);
    Probe& passer = probe("passer", 2, false, true); // swallows, but never claims
    Probe& watcher = probe("watcher", 3, true, false);
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Moved, 1);
    touch(TouchPhase::Cancelled, 1);
    EXPECT_EQ(watcher.heard, (Log{"began1", "moved1", "cancelled1"}));
    // Swallowing counts only together with a claim. The passer returns false, so the touch goes on
    // to bottom and the passer hears nothing after the began.
    EXPECT_EQ(passer.heard, (Log{"began1"}));
    EXPECT_EQ(bottom.heard, (Log{"began1", "moved1", "cancelled1"}));
}

TEST_F(TouchDispatch, InvisibleAndDetachedNodesAreSkipped) {
    Probe& bottom = probe("bottom", 0, true, false);
    Probe& hidden = probe("hidden", 5, true, true);
    Probe& gone = probe("gone", 6, true, true);
    // Both nodes would claim and swallow, so if either were still asked, bottom's log would stay
    // empty.
    hidden.node->setVisible(false);
    gone.node->removeFromParent(false); // listener kept, but the node is outside the scene
    touch(TouchPhase::Began, 1);
    EXPECT_TRUE(hidden.heard.empty());
    EXPECT_TRUE(gone.heard.empty());
    EXPECT_EQ(bottom.heard, (Log{"began1"}));
}

TEST_F(TouchDispatch, TwoTouchesAreClaimedEachOnItsOwn) {
    Probe& top = probe("top", 5, false, true);
    Probe& bottom = probe("bottom", 0, true, false);
    // The top one claims only the first finger.
    top.listener->onTouchBegan = [&](Touch* t, Event*) {
        top.heard.push_back("began" + std::to_string(t->getId()));
        return t->getId() == 1;
    };
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Began, 2, {300, 300});
    touch(TouchPhase::Moved, 2, {310, 300});
    touch(TouchPhase::Ended, 1);
    touch(TouchPhase::Ended, 2);
    // Finger 2 was declined by top, so its move and end go to bottom alone. Finger 1 was claimed
    // and swallowed, so bottom never learns of it.
    EXPECT_EQ(top.heard, (Log{"began1", "began2", "ended1"}));
    EXPECT_EQ(bottom.heard, (Log{"began2", "moved2", "ended2"}));
}

TEST_F(TouchDispatch, TouchesCarryStartPreviousAndCurrentLocations) {
    Probe& p = probe("p", 0, true, false);
    Vec2 start, previous, now;
    p.listener->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    touch(TouchPhase::Began, 1, {10, 10});
    touch(TouchPhase::Moved, 1, {20, 15});
    // A second move is needed to tell the start from the previous location, since after the first
    // both are (10, 10).
    touch(TouchPhase::Moved, 1, {35, 25});
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(previous, Vec2(20, 15));
    EXPECT_EQ(now, Vec2(35, 25));
}

TEST_F(TouchDispatch, FixedPriorityBelowZeroComesBeforeTheSceneGraph) {
    Probe& top = probe("top", 5, true, true);
    Ref<EventListenerTouchOneByOne> first = EventListenerTouchOneByOne::create();
    bool firstHeard = false;
    first->onTouchBegan = [&](Touch*, Event*) {
        firstHeard = true;
        return false;
    };
    // The top probe claims and swallows, so `first` can hear this touch only if it is asked
    // earlier. Its false then lets the touch through to top.
    controller().getEventDispatcher().addEventListenerWithFixedPriority(first, -1);
    touch(TouchPhase::Began, 1);
    EXPECT_TRUE(firstHeard);
    EXPECT_EQ(top.heard, (Log{"began1"}));
}

TEST_F(TouchDispatch, AListenerRemovedDuringATouchStopsHearingIt) {
    Probe& bottom = probe("bottom", 0, true, false);
    Probe& top = probe("top", 5, true, false);
    top.listener->onTouchBegan = [&](Touch*, Event*) {
        // This runs in the middle of a dispatch: top is asked first and takes bottom's listener
        // out before its turn comes. Since top does not swallow, only the removal can keep bottom
        // silent.
        controller().getEventDispatcher().removeEventListener(bottom.listener.get());
        return true;
    };
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Ended, 1);
    EXPECT_TRUE(bottom.heard.empty());
    // The listener of this node is already gone, so removing the node must not disturb the count:
    // top's listener is the one left.
    bottom.node->removeFromParent(true);
    EXPECT_EQ(controller().getEventDispatcher().size(), 1u);
}

} // namespace
