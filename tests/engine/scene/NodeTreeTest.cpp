/*
 * Checks the node tree: the order of children, lookups, mapping between node and world space,
 * opacity, visibility and running state. Tests about structure alone build detached trees from
 * Node::create(), while those that need a running scene hang their nodes under the fixture's
 * scene. Child order is compared through namesOf(), which lists the names in the order in which
 * the parent holds its children.
 */
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class NodeTree : public testing_support::EngineFixture {};

std::vector<std::string> namesOf(const Node& parent) {
    std::vector<std::string> names;
    for (const auto& c : parent.getChildren()) {
        names.push_back(c->getName());
    }
    return names;
}

TEST_F(NodeTree, ChildrenAreOrderedByZOrderThenInsertion) {
    Ref<Node> root = Node::create();
    // a and c share z 2, b and e share z 0, so both the sorting by z and the order among equals
    // are put to the test.
    for (auto [name, z] : {std::pair{"a", 2}, {"b", 0}, {"c", 2}, {"d", -1}, {"e", 0}}) {
        Ref<Node> n = Node::create();
        root->addChild(n, z, name);
    }
    EXPECT_EQ(namesOf(*root), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // b was added before c but after a, so it lands between them although it got its z last.
    root->getChildByName("b")->setLocalZOrder(2); // among equals, the order of arrival holds
    EXPECT_EQ(namesOf(*root), (std::vector<std::string>{"d", "e", "a", "b", "c"}));
}

TEST_F(NodeTree, RemovingChildrenKeepsTheOthersInOrderWhateverFollows) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(Node& root, std::vector<Ref<Node>>& kids)> after; // after removing b and d of a..f
        Names expected;
        std::size_t count;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Node&, auto&) {}, {"a", "c", "e", "f"}, 4},
        {"lookups",
         [](Node& root, auto&) { EXPECT_EQ(root.getChildByName("e")->getName(), "e"); },
         {"a", "c", "e", "f"},
         4},
        {"removing the rest one by one",
         [](Node& root, auto&) {
             // Takes the last child, then the first, then what is left, so removals hit both ends
             // of the list.
             for (const char* n : {"f", "a", "e", "c"}) {
                 root.removeChildByName(n);
             }
         },
         {},
         0},
        {"adding a removed one again",
         [](Node& root, auto& kids) { root.addChild(kids[1]); },
         {"a", "c", "e", "f", "b"},
         5},
        {"adding one in front",
         [](Node& root, auto&) { root.addChild(Node::create(), -1, "z"); },
         {"z", "a", "c", "e", "f"},
         5},
        {"reordering",
         [](Node& root, auto&) { root.getChildByName("a")->setLocalZOrder(1); },
         {"c", "e", "f", "a"},
         4},
        {"removing all", [](Node& root, auto&) { root.removeAllChildren(); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> root = Node::create();
        // Holds a reference to each child, so b and d survive their removal and can be added again
        // or asked for their parent.
        std::vector<Ref<Node>> kids;
        for (const char* n : {"a", "b", "c", "d", "e", "f"}) {
            kids.push_back(Node::create());
            root->addChild(kids.back(), 0, n);
        }
        // One child goes by pointer and one by name, and neither is at an end of the list, so the
        // others have to close two gaps.
        root->removeChild(kids[1]);
        root->removeChildByName("d");
        c.after(*root, kids);
        // Asked before namesOf() walks the children, so in the "nothing" case the count must be
        // right straight after the two removals.
        EXPECT_EQ(root->getChildrenCount(), c.count);
        EXPECT_EQ(namesOf(*root), c.expected);
        for (const auto& kid : kids) {
            // The parent pointer must agree with the list: a kid points to root exactly when its
            // name is among the expected ones. The added "z" is not in kids and is checked through
            // the names alone.
            EXPECT_EQ(kid->getParent() == root.get(),
                      std::find(c.expected.begin(), c.expected.end(), kid->getName()) != c.expected.end());
        }
    }
}

TEST_F(NodeTree, LookupByNameTagAndDepth) {
    Ref<Node> root = Node::create();
    Ref<Node> frame = Node::create();
    Ref<Node> deep = Node::create();
    root->addChild(frame, 0, "Frame");
    frame->addChild(deep, 0, "Deep");
    deep->setTag(42);
    EXPECT_EQ(root->getChildByName("Frame"), frame.get());
    // getChildByName() looks at direct children only. Deep sits one level further down, where
    // findDescendantByName() reaches it.
    EXPECT_EQ(root->getChildByName("Deep"), nullptr);
    EXPECT_EQ(root->findDescendantByName("Deep"), deep.get());
    EXPECT_EQ(frame->getChildByTag(42), deep.get());
    frame->removeChildByTag(42);
    EXPECT_EQ(root->findDescendantByName("Deep"), nullptr);
    EXPECT_EQ(deep->getParent(), nullptr);
}

TEST_F(NodeTree, TransformsMapBetweenNodeAndWorld) {
    Ref<Node> parent = addNode();
    parent->setPosition(100, 200);
    parent->setRotation(90); // clockwise: local +x points down the screen
    Ref<Node> child = addNode(parent);
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setScale(2, 1);
    child->setPosition(10, 0);
    Vec2 topRight = child->convertToWorldSpace({40, 20});
    // In the parent: anchor at (10, 0), the corner 20 × 2 to the right and 10 up → (50, 10).
    // Turned 90° clockwise about the parent's origin: (x, y) → (y, −x).
    EXPECT_NEAR(topRight.x, 100 + 10, 1e-3);
    EXPECT_NEAR(topRight.y, 200 - 50, 1e-3);
    // Mapping the result back must give the corner that went in, so the inverse is checked with
    // rotation and uneven scale in play.
    Vec2 back = child->convertToNodeSpace(topRight);
    EXPECT_NEAR(back.x, 40, 1e-3);
    EXPECT_NEAR(back.y, 20, 1e-3);
}

TEST_F(NodeTree, LayersSitByTheirCornerButScaleAboutTheirCentre) {
    Ref<Layer> layer = Layer::create();
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(640, 1136));
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(0, 0));
    layer->setScale(0.5f);
    // Scaling by 0.5 about the centre (320, 568) halves the corner's distance from it: 320 - 160 =
    // 160 and 568 - 284 = 284. The centre itself stays where it is.
    Vec2 corner = layer->convertToWorldSpace({0, 0});
    EXPECT_NEAR(corner.x, 160, 1e-3);
    EXPECT_NEAR(corner.y, 284, 1e-3);
    Vec2 centre = layer->convertToWorldSpace({320, 568});
    EXPECT_NEAR(centre.x, 320, 1e-3);
    EXPECT_NEAR(centre.y, 568, 1e-3);
}

TEST_F(NodeTree, OpacityCascadesOnlyWhereSwitchedOn) {
    Ref<Node> grand = addNode();
    Ref<Node> parent = addNode(grand);
    Ref<Node> child = addNode(parent);
    grand->setOpacity(128);
    parent->setOpacity(128);
    // Neither ancestor passes its opacity on yet, so the child shows its own full 255.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    // Only the direct parent counts here, because grand does not cascade into it: 255 × 128 / 255
    // = 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    grand->setCascadeOpacityEnabled(true);
    // Now both factors apply: 128 × 128 / 255 is about 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeOpacityEnabled(false); // the chain breaks at the parent
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

TEST_F(NodeTree, VisibilityIsInheritedAndLifecycleFollowsTheScene) {
    Ref<Node> parent = Node::create();
    Ref<Node> child = Node::create();
    parent->addChild(child);
    // Having a parent is not enough to run; the tree must hang in a running scene.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->setVisible(false);
    // Only the parent was hidden, so the answer has to come from walking up the tree.
    EXPECT_FALSE(child->isVisibleInTree());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(parent->getScene(), nullptr);
}

} // namespace
