/*
 * Checks who may stop, remove or pause an action, and when: by tag, from a callback inside the
 * action itself, and by taking its node out of the scene. The tests attach actions to nodes,
 * advance the clock with step and look at positions, counters and the number of running actions.
 * One step is 1/60 s, so a move of 60 points in one second shows as one point a frame.
 */
#include "engine/actions/Actions.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ActionControl : public testing_support::EngineFixture {};

/// Sets a flag when destroyed, to see that removal really releases a node.
class ProbeNode : public Node {
public:
    static Ref<ProbeNode> create(bool* destroyed) { return createInitialized<ProbeNode>(destroyed); }
    // Writes through the caller's pointer, so the flag must outlive the node.
    ~ProbeNode() override { *destroyed_ = true; }

protected:
    ProbeNode() = default;
    using Node::init;
    bool init(bool* destroyed) {
        destroyed_ = destroyed;
        return Node::init();
    }

private:
    bool* destroyed_ = nullptr;
};

TEST_F(ActionControl, TagsFindAndStopActions) {
    Ref<Node> n = addNode();
    Action* a = n->runAction(MoveBy::create(1, {60, 0}));
    a->setTag(7);
    Action* b = n->runAction(MoveBy::create(1, {0, 60}));
    b->setTag(8);
    EXPECT_EQ(n->getActionByTag(7), a);
    EXPECT_EQ(n->getActionByTag(9), nullptr);
    step();
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    step();
    // Tag 7 ran for one frame before it was stopped, tag 8 for two, at one point a frame: (1, 2).
    EXPECT_NEAR(n->getPositionX(), 1, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 2, 1e-3);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionControl, ACallbackMayRemoveItsOwnNodeMidSequence) {
    bool destroyed = false;
    {
        // This reference ends with the block, which leaves the scene as the node's owner, so the
        // removal in the callback is what destroys it.
        Ref<Node> n = ProbeNode::create(&destroyed);
        scene->addChild(n);
        // The callback captures a plain pointer: a Ref held by the node's own action would keep
        // the node alive.
        Node* raw = n.get();
        n->runAction(Sequence::create(
            {CallFunc::create([raw] { raw->removeFromParent(); }), MoveBy::create(0.1, {10, 0})}));
    }
    step(); // the removal frees the node inside its own sequence
    EXPECT_TRUE(destroyed);
    // The move that followed the callback must not run on the destroyed node, and the manager must
    // hold no entry for it.
    step(10);
    EXPECT_EQ(controller().getActionManager().size(), 0u);
}

TEST_F(ActionControl, RemoveSelfEndsTheSequenceThatCarriesIt) {
    Ref<Node> n = addNode();
    int after = 0;
    n->runAction(Sequence::create(
        {MoveBy::create(0.05, {3, 0}), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    // 0.05 s is three frames, so the move ends and the removal happens in the third. The last
    // callback takes no time and would run in that same frame if the sequence went on.
    step(3);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionControl, ACallbackMayStopItsOwnActionOrStartNewOnes) {
    Ref<Node> n = addNode();
    int later = 0;
    Node* raw = n.get();
    Action* seq = n->runAction(Sequence::create({CallFunc::create([raw] {
                                                     raw->stopActionByTag(3);
                                                     raw->runAction(MoveBy::create(1.0 / 60.0, {5, 0}));
                                                 }),
                                                 CallFunc::create([&] { ++later; })}));
    // Tagging after runAction is early enough, since the callback that looks for tag 3 first runs
    // in the next step.
    seq->setTag(3);
    step();
    EXPECT_EQ(later, 0);
    // The new move was started inside this frame and waits for the next, where its single frame of
    // length brings the whole 5 points.
    EXPECT_EQ(n->getPositionX(), 0);
    step();
    EXPECT_EQ(n->getPositionX(), 5);
}

TEST_F(ActionControl, ActionsOfNodesOutsideTheRunningSceneWait) {
    Ref<Node> n = Node::create();
    // 60 points in 0.1 s are 10 a frame. Three frames outside the scene give 0, three inside give
    // 30, three after the removal add nothing, and the last three reach 60.
    n->runAction(MoveBy::create(0.1, {60, 0}));
    step(3);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    step(3);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    n->removeFromParent(false); // without clean-up the action pauses and survives
    step(3);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    scene->addChild(n);
    step(3);
    EXPECT_EQ(n->getPositionX(), 60);
}

TEST_F(ActionControl, RemovalWithCleanupStopsActionsAndUpdatesOfTheWholeSubtree) {
    Ref<Node> parent = addNode();
    Ref<Node> child = addNode(parent);
    int updates = 0;
    child->schedule([&](float) { ++updates; }, "count");
    child->runAction(MoveBy::create(1, {60, 0}));
    step(2);
    parent->removeFromParent(true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // Putting the subtree back shows that clean-up ended the actions and the schedule for good:
    // the counter and the position stay at what the first two frames gave.
    scene->addChild(parent);
    step(2);
    EXPECT_EQ(updates, 2);
    EXPECT_NEAR(child->getPositionX(), 2, 1e-3);
}

} // namespace
