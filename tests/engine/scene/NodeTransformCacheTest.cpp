/*
 * Checks that a node's cached transform is rebuilt after each listed setter. A parent whose caches
 * are already filled and a fresh node that has not been read get the same change, and their
 * transforms must then agree. A child under the parent shows that the change also reaches cached
 * world transforms further down the tree.
 */
#include "engine/scene/Node.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// A node read once keeps its transform until a setter changes it: after each setter the transform
// must be what a node given the same values from the start computes.
struct Change {
    std::string name;
    std::function<void(Node&)> apply;
};

// The values differ from those in setUp(), for example a rotation of -75 against 30. With equal
// values a stale cache would pass unnoticed.
const Change changes[] = {
    {"position",
     [](Node& n) {
         n.setPosition({-12, 40});
     }},
    {"position x, y", [](Node& n) { n.setPosition(8, 9); }},
    {"position x", [](Node& n) { n.setPositionX(70); }},
    {"position y", [](Node& n) { n.setPositionY(-3); }},
    {"anchor",
     [](Node& n) {
         n.setAnchorPoint({1, 0.25f});
     }},
    {"content size",
     [](Node& n) {
         n.setContentSize({90, 10});
     }},
    {"scale", [](Node& n) { n.setScale(0.5f); }},
    {"scale x, y", [](Node& n) { n.setScale(-1, 3); }},
    {"scale x", [](Node& n) { n.setScaleX(2); }},
    {"scale y", [](Node& n) { n.setScaleY(0.25f); }},
    {"rotation", [](Node& n) { n.setRotation(-75); }},
    {"rotation back to upright", [](Node& n) { n.setRotation(0); }},
    {"ignoring the anchor for position", [](Node& n) { n.setIgnoreAnchorPointForPosition(true); }},
};

// Size, anchor, scale and rotation are all away from their neutral values, so each one shapes the
// result. With an empty size, for instance, changing the anchor would move nothing.
void setUp(Node& n) {
    n.setPosition(100, 50);
    n.setContentSize({40, 20});
    n.setAnchorPoint({0.5f, 0.5f});
    n.setScale(1.5f, 0.75f);
    n.setRotation(30);
}

// Compares exactly, without a tolerance, because both nodes compute from the same inputs.
void expectSame(const AffineTransform& actual, const AffineTransform& expected) {
    EXPECT_EQ(actual.a, expected.a);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.c, expected.c);
    EXPECT_EQ(actual.d, expected.d);
    EXPECT_EQ(actual.tx, expected.tx);
    EXPECT_EQ(actual.ty, expected.ty);
}

TEST(NodeTransformCache, EverySetterRebuildsTheNodesTransformAndItsChildrensWorld) {
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Ref<Node> parent = Node::create();
        setUp(*parent);
        Ref<Node> child = Node::create();
        child->setPosition(5, 6);
        child->setRotation(10);
        parent->addChild(child);
        Ref<Node> fresh = Node::create();
        setUp(*fresh);

        (void)child->getNodeToWorldTransform(); // fills both caches
        change.apply(*parent);
        change.apply(*fresh);

        expectSame(parent->getNodeToParentTransform(), fresh->getNodeToParentTransform());
        // The parent has no parent of its own, so its transform to parent space is also its
        // transform to world space. The child's own transform applies first, then the parent's.
        expectSame(child->getNodeToWorldTransform(),
                   fresh->getNodeToParentTransform().after(child->getNodeToParentTransform()));
        EXPECT_EQ(parent->getBoundingBox(), fresh->getBoundingBox());
    }
}

} // namespace
