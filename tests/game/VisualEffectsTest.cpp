/*
 * Checks the shared visual helpers on live nodes: a touch-blocking layer, opacity cascading
 * through a tree, an endless blink and a pulsing light effect. Time moves only through step(),
 * where 60 frames make one second, so the frame counts pick exact points of an animation. Touches
 * are queued first and reach the listeners during the next step.
 */
#include "GameFixture.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace {

using engine::Node;
using engine::Ref;
using game_testing::GameFixture;

class VisualEffects : public GameFixture {
protected:
    /// A node with a claiming touch listener that counts the touches it is given.
    Ref<Node> touchCounter(int* count) {
        // Scene graph priority ties the listener to the node's place in the tree, and returning
        // true from onTouchBegan claims the touch.
        Ref<Node> node = addNode();
        Ref<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [count](engine::Touch*, engine::Event*) {
            ++*count;
            return true;
        };
        controller().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }
    void tap(engine::Vec2 at) {
        // Began and Ended share one id so that they form a single touch; a new tap takes a new id.
        controller().queueTouch(engine::TouchPhase::Began, ++touchId, at);
        controller().queueTouch(engine::TouchPhase::Ended, touchId, at);
        step();
    }
    int touchId = 0;
};

TEST_F(VisualEffects, TheTransparentLayerSwallowsEveryTouchUntilRemoved) {
    int below = 0;
    touchCounter(&below);
    Ref<engine::Layer> blocker = Common::MakeTransparentLayer();
    EXPECT_EQ(blocker->getContentSize(), engine::Size(640, 1136));
    EXPECT_EQ(blocker->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(blocker->getOpacity(), 0);
    // Added after the counting node, so it lies in front and is offered the touch first. Its
    // opacity of 0 does not stop it from blocking.
    scene->addChild(blocker);

    tap({10, 10});
    tap({630, 1100});
    EXPECT_EQ(below, 0);

    blocker->removeFromParent();
    tap({10, 10});
    EXPECT_EQ(below, 1);
}

TEST_F(VisualEffects, CascadingOpacityIsSetThroughTheWholeTree) {
    Ref<Node> root = addNode();
    Ref<Node> child = addNode(root);
    Ref<Node> grandChild = addNode(child);
    Ref<Node> secondChild = addNode(root);
    Common::SetCascadeOpacityEnabled(root, true);
    for (Node* n : {root.get(), child.get(), grandChild.get(), secondChild.get()}) {
        EXPECT_TRUE(n->isCascadeOpacityEnabled());
    }
    // Switching off from child changes only that subtree; root and the sibling branch keep their
    // setting.
    Common::SetCascadeOpacityEnabled(child, false);
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    EXPECT_FALSE(child->isCascadeOpacityEnabled());
    EXPECT_FALSE(grandChild->isCascadeOpacityEnabled());
    EXPECT_TRUE(secondChild->isCascadeOpacityEnabled());
}

TEST_F(VisualEffects, TheBlinkFadesInAndOutOverASecondEachWithoutEnd) {
    Ref<Node> label = addNode();
    label->setOpacity(0);
    label->runAction(Common::fadeInOutAnimation());
    // Half of the one-second fade gives about 127 of 255; the tolerance of 2 absorbs rounding.
    step(30);
    EXPECT_NEAR(label->getOpacity(), 127, 2);
    step(30);
    EXPECT_EQ(label->getOpacity(), 255);
    step(60);
    EXPECT_EQ(label->getOpacity(), 0);
    // A second fade-in after a full cycle, with the action still running, shows that the sequence
    // repeats.
    step(60);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
}

TEST_F(VisualEffects, TheLightPulsesUntilStoppedAndThenRestsAtScaleOne) {
    Ref<Node> button = addNode();
    Common::runLightEffect(button);
    step(18);
    EXPECT_FLOAT_EQ(button->getScale(), 1.2f);
    step(18);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    // 18 frames lead up to 1.2 and 18 back to 1.0, so 27 frames stop halfway down. The button is
    // still enlarged when the effect is stopped, and the scale of 1.0 must come from the stop
    // itself.
    step(27);
    EXPECT_GT(button->getScale(), 1.05f);

    Common::stopLightEffect(button);
    EXPECT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    // Further frames would reveal a leftover action that still changes the scale.
    step(10);
    EXPECT_EQ(button->getScale(), 1.0f);
}

} // namespace
