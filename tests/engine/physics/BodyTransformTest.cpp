/*
 * Checks that nodes and their physics bodies agree on position, rotation and size, in both
 * directions. Before a step, changes to a node or its ancestors have to reach the body in world
 * space; after it, a dynamic body's motion has to come back to the node in the space of its
 * parent. The tests put nodes in moved, turned and scaled parents and compare the body with what
 * convertToWorldSpace gives for the node's centre. Sizes cannot be read directly, so they are
 * judged by whether two circles at a known distance report a contact.
 */
#include "PhysicsFixture.h"
#include "engine/scene/Layer.h"

#include <cmath>
#include <functional>
#include <string>

using engine::Node;
using engine::Ref;
using engine::Size;
using engine::Vec2;

namespace {

// One way to set up a node's size and anchor; the name appears in the trace when a check fails,
// and apply runs on a node that already has its body.
struct Shape {
    const char* name;
    std::function<void(Node& node)> apply;
};
// Where a body sits in its node: at the anchor, or away from it.
const Shape nodeShapes[] = {
    {"without a size", [](Node&) {}},
    {"anchored in its middle",
     [](Node& node) {
         node.setContentSize({40, 20});
         node.setAnchorPoint({0.5f, 0.5f});
     }},
    {"placed by its corner, anchored in its middle",
     [](Node& node) {
         node.setContentSize({40, 20});
         node.setAnchorPoint({0.5f, 0.5f});
         node.setIgnoreAnchorPointForPosition(true);
     }},
    {"anchored at its corner",
     [](Node& node) {
         node.setContentSize({40, 20});
     }},
};

} // namespace

class BodyTransformTest : public PhysicsFixture {
protected:
    // Compares each axis on its own, since positions that went through several transforms rarely
    // match to the last bit.
    static void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }
};

// The sprite is anchored at its corner inside a moved, turned and halved parent, so using the
// node's position instead of its centre would give a visibly different result.
TEST_F(BodyTransformTest, a_body_sits_at_the_centre_of_its_node_in_world_space) {
    auto holder = Node::create();
    holder->setPosition(100, 50);
    holder->setScale(0.5f);
    holder->setRotation(90);
    scene->addChild(holder);
    auto sprite = Node::create();
    sprite->setContentSize({40, 20});
    sprite->setAnchorPoint({0, 0}); // the body still sits at the middle of the picture
    sprite->setPosition(30, 10);
    sprite->setRotation(15);
    sprite->setPhysicsBody(engine::PhysicsBody::createCircle(10));
    holder->addChild(sprite);

    step();
    expectNear(body(sprite)->getPosition(), sprite->convertToWorldSpace({20, 10}));
    // The parent's 90 degrees and the sprite's own 15 add up to 105; the parent's even scale does
    // not change the angle.
    EXPECT_NEAR(body(sprite)->getRotation(), 105, 1e-3);

    // Only the parent moves here, so the body has to notice a change that never touched its own
    // node.
    holder->setPosition(300, 300);
    step();
    expectNear(body(sprite)->getPosition(), sprite->convertToWorldSpace({20, 10}));
}

TEST_F(BodyTransformTest, a_body_scales_with_its_nodes_parent) {
    // a inside a layer at half size, b outside: 17 points apart, radii 5 + 10 do not touch, 10 + 10 do.
    auto layer = Node::create();
    layer->setScale(0.5f);
    scene->addChild(layer);
    // At half size the layer puts (200, 200) at (100, 100) on screen, 17 points from b.
    auto a = addBall("a", {200, 200}, 10, layer);
    auto b = addBall("b", {117, 100}, 10);
    setMasks(a, 1, 0, 1);
    setMasks(b, 1, 0, 1);
    std::vector<std::string> heard;
    listen(scene, heard);

    step(3);
    EXPECT_TRUE(heard.empty());

    // At full size (a moved so that it keeps its place on screen) the two reach each other.
    layer->setScale(1.0f);
    a->setPosition(100, 100);
    step(3);
    EXPECT_EQ(heard.size(), 1u);
}

// Runs every change on every node shape. Each pair first takes a step, so the body is already in
// place and has to pick up the change rather than merely start out right.
TEST_F(BodyTransformTest, the_body_follows_its_nodes_centre_and_x_axis_through_each_change) {
    struct Change {
        const char* name;
        std::function<void(Node& holder, Node& node)> apply;
    };
    const Change changes[] = {
        {"the node moves", [](Node&, Node& node) { node.setPosition(-10, 25); }},
        {"the node grows", [](Node&, Node& node) { node.setScale(1.3f); }},
        {"the node stretches", [](Node&, Node& node) { node.setScale(1.3f, 0.7f); }},
        {"the node flips its x axis", [](Node&, Node& node) { node.setScaleX(-1); }},
        {"the node flips its y axis", [](Node&, Node& node) { node.setScaleY(-1); }},
        {"the node turns", [](Node&, Node& node) { node.setRotation(40); }},
        {"the parent turns", [](Node& holder, Node&) { holder.setRotation(-30); }},
        {"the parent grows", [](Node& holder, Node&) { holder.setScale(2); }},
        {"the parent flips its x axis", [](Node& holder, Node&) { holder.setScaleX(-1); }},
        {"the parent's parent moves and turns",
         [](Node& holder, Node&) {
             holder.getParent()->setPosition(-40, 15);
             holder.getParent()->setRotation(10);
         }},
    };
    for (const Shape& shape : nodeShapes) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(shape.name) + ", " + change.name);
            // Each pair gets a fresh frame, holder and node, and the frame is removed at the end,
            // so no earlier change or leftover body affects the next pair.
            auto frame = Node::create();
            frame->setPosition(20, 10);
            scene->addChild(frame);
            auto holder = Node::create();
            holder->setPosition(200, 200);
            holder->setRotation(20);
            holder->setScale(0.5f);
            frame->addChild(holder);
            auto node = addBall("node", {30, 0}, 10, holder);
            shape.apply(*node);
            node->setRotation(15);
            step();

            change.apply(*holder, *node);
            step();

            Size size = node->getContentSize();
            // The middle of the content size is the same picture point whatever the anchor; for a
            // node without a size it is the node's origin.
            Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
            // Subtracting two points on the node's x axis cancels the position and leaves only its
            // direction on screen, with any flip or stretch included.
            Vec2 axis = node->convertToWorldSpace({size.width / 2 + 100, size.height / 2}) - centre;
            // atan2 counts anticlockwise with y pointing up while node rotation counts clockwise,
            // hence the minus sign.
            float clockwise = -std::atan2(axis.y, axis.x) * 180 / static_cast<float>(M_PI);
            // The remainder folds the difference into -180 to 180, so angles that are whole turns
            // apart count as equal: 370 against 10 gives 0.
            EXPECT_NEAR(std::remainder(body(node)->getRotation() - clockwise, 360.0f), 0, 1e-3);
            expectNear(body(node)->getPosition(), centre);
            frame->removeFromParent();
        }
    }
}

TEST_F(BodyTransformTest, a_node_growing_in_a_turned_half_size_layer_reaches_as_far_as_it_shows) {
    // a at (100, 100) on screen with a radius of 10 x 0.5, b 17 points to its right with 10: they touch
    // once a shows a radius above 7.
    auto layer = Node::create();
    layer->setPosition(100, 100);
    layer->setRotation(30);
    layer->setScale(0.5f);
    scene->addChild(layer);
    // The ball sits at the layer's origin, so turning and scaling the layer leave its centre at
    // (100, 100).
    auto a = addBall("a", {0, 0}, 10, layer);
    auto b = addBall("b", {117, 100}, 10);
    setMasks(a, 1, 0, 1);
    setMasks(b, 1, 0, 1);
    std::vector<std::string> heard;
    listen(scene, heard);

    // The shown radius grows to 10 x 0.5 x 1.38 = 6.9, and 6.9 + 10 = 16.9 is still short of the
    // 17 points between the centres.
    for (float scale : {1.0f, 1.2f, 1.38f}) {
        a->setScale(scale);
        step();
    }
    EXPECT_TRUE(heard.empty());
    // Now the radius is 7.1 and the sum 17.1, just over the distance. The narrow margin catches a
    // scale that is applied twice or without the layer's half.
    a->setScale(1.42f);
    step();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(BodyTransformTest, a_dynamic_body_moves_its_node_in_the_nodes_own_parent_space) {
    for (const Shape& shape : nodeShapes) {
        SCOPED_TRACE(shape.name);
        auto layer = Node::create();
        layer->setPosition(50, 80);
        layer->setScale(0.5f);
        layer->setRotation(90); // the layer's x axis points down the screen
        scene->addChild(layer);
        auto ball = addBall("ball", {100, 100}, 10, layer);
        shape.apply(*ball);
        Size size = ball->getContentSize();
        const Vec2 centre(size.width / 2, size.height / 2);
        // Both starting points are taken before the step: one in world space for the body, the
        // other in the layer's space for the node.
        Vec2 worldStart = ball->convertToWorldSpace(centre);
        Vec2 start = ball->getPosition();
        body(ball)->setVelocity({60, 0});

        // Sixty steps make one second, so a velocity of 60 points per second carries the body 60
        // points.
        step(60);

        expectNear(body(ball)->getPosition(), worldStart + Vec2(60, 0), 0.05f);
        expectNear(ball->convertToWorldSpace(centre), body(ball)->getPosition());
        // The layer's y axis points right on screen: 60 world points are 120 layer points along it.
        expectNear(ball->getPosition(), start + Vec2(0, 120), 0.1f);
        // Takes the ball out along with its layer; otherwise it would drift on in the world beside
        // the next shape's ball.
        layer->removeFromParent();
    }
}

// Both bodies get the same spin of 90 degrees per second for one second; the fixed one must stay
// at exactly 0, so no tolerance is used for it.
TEST_F(BodyTransformTest, rotation_reaches_the_node_only_while_enabled) {
    auto spinning = addBall("spinning", {100, 100}, 10);
    auto fixed = addBall("fixed", {300, 100}, 10);
    body(fixed)->setRotationEnable(false);
    for (Node* n : {spinning.get(), fixed.get()}) {
        body(n)->setAngularVelocity(90);
    }

    step(60);

    EXPECT_NEAR(spinning->getRotation(), 90, 0.5);
    EXPECT_EQ(fixed->getRotation(), 0);
}

TEST_F(BodyTransformTest, a_static_body_follows_its_node_and_never_moves_it) {
    auto post = addBall("post", {100, 100}, 10);
    body(post)->setDynamic(false);
    // A static body must not act on a velocity, so the node's position is compared exactly: even a
    // tiny drift written back would fail.
    body(post)->setVelocity({100, 0});
    step(10);
    EXPECT_EQ(post->getPosition(), Vec2(100, 100));

    post->setPosition(250, 40);
    step();
    expectNear(body(post)->getPosition(), {250, 40});
}

TEST_F(BodyTransformTest, a_node_moved_during_the_step_keeps_its_own_position) {
    // The centres are 20 points apart and the radii add up to 40, so the two overlap from the
    // start and the listener runs within the first step.
    auto a = addBall("a", {180, 300}, 20);
    auto b = addBall("b", {200, 300}, 20);
    setMasks(a, 1, 1, 1);
    setMasks(b, 1, 1, 1);
    std::vector<std::string> heard;
    listen(scene, heard, [&](engine::PhysicsContact&) {
        a->setPosition(500, 500);
        return true;
    });

    step();
    // Exact equality shows that the position set by the listener was not overwritten with the
    // body's own result when the step ended.
    EXPECT_EQ(a->getPosition(), Vec2(500, 500));
    // The next step carries the new position the other way, from the node to its body.
    step();
    expectNear(body(a)->getPosition(), {500, 500}, 0.5f);
}

TEST_F(BodyTransformTest, a_node_scaled_during_the_step_gets_its_new_size_while_its_body_moves_it) {
    // c (radius 10) drifts next to d, 35 points away; tripled by a listener it reaches d.
    auto a = addBall("a", {180, 300}, 20);
    auto b = addBall("b", {200, 300}, 20);
    auto c = addBall("c", {200, 100}, 10);
    auto d = addBall("d", {235, 100}, 10);
    // At 6 points per second c moves 0.1 points per step, enough to show that its body still
    // drives the node but too little to matter for its distance to d.
    body(c)->setVelocity({0, 6});
    for (Node* n : {a.get(), b.get(), c.get(), d.get()}) {
        setMasks(n, 1, 0, 1);
    }
    std::vector<std::string> heard;
    listen(scene, heard, [&](engine::PhysicsContact&) {
        // The listener also runs for the later contact with d; the guard keeps the scaling to the
        // first call.
        if (c->getScale() == 1) {
            c->setScale(3);
        }
        return true;
    });

    step();
    // Only a and b touch in this step. The tripled c has a radius of 30, and 30 + 10 exceeds the
    // 35 points to d, but that contact is due in the steps that follow.
    ASSERT_EQ(heard, std::vector<std::string>{"a+b"});
    EXPECT_GT(c->getPositionY(), 100); // the body's drift still reached the node
    step(2);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(BodyTransformTest, gravity_is_settable_in_points) {
    world->setGravity({0, -100});
    auto ball = addBall("ball", {100, 500}, 10);

    step(60);

    EXPECT_NEAR(world->getGravity().y, -100, 1e-3);
    EXPECT_NEAR(body(ball)->getVelocity().y, -100, 0.01);
    // After one second the fall is half of 100, so the ball should be near 450. Velocity updated
    // before position in each of 60 steps would give 50.83 points, which the tolerance of 1.0
    // still admits.
    EXPECT_NEAR(ball->getPositionY(), 500 - 0.5 * 100, 1.0);
}
