/*
 * Checks that a physics body's membership in a world follows its node: through removal with and
 * without clean-up, re-entry, replacement, the freeing of the node and the loss of the world. The
 * tests change the scene graph, then compare the world's body count with the body's own getWorld
 * and getNode.
 */
#include "PhysicsFixture.h"

using engine::Node;
using engine::PhysicsBody;
using engine::Ref;

class BodyLifetimeTest : public PhysicsFixture {};

TEST_F(BodyLifetimeTest, removing_a_node_with_clean_up_removes_its_body) {
    auto holder = Node::create();
    scene->addChild(holder);
    auto ball = addBall("ball", {100, 100}, 10, holder);
    // This reference keeps the body alive after its node lets go, so its links can still be
    // queried below.
    Ref<PhysicsBody> kept(body(ball));
    ASSERT_EQ(world->getBodyCount(), 1u);

    holder->removeFromParent(); // the ball goes with its parent

    EXPECT_EQ(world->getBodyCount(), 0u);
    EXPECT_EQ(kept->getWorld(), nullptr);
    EXPECT_EQ(kept->getNode(), nullptr);
    EXPECT_EQ(ball->getPhysicsBody(), nullptr);
    step();
}

TEST_F(BodyLifetimeTest, a_node_that_leaves_without_clean_up_brings_its_body_back) {
    auto ball = addBall("ball", {100, 100}, 10);
    body(ball)->setVelocity({30, 0});
    step();

    ball->removeFromParent(false);
    EXPECT_EQ(world->getBodyCount(), 0u);
    // The world runs on without the body, whose velocity of 30 must survive until it rejoins.
    step(5);
    scene->addChild(ball);

    EXPECT_EQ(world->getBodyCount(), 1u);
    EXPECT_NEAR(body(ball)->getVelocity().x, 30, 1e-3);
}

TEST_F(BodyLifetimeTest, a_body_joins_the_world_when_its_node_enters_a_scene_with_physics) {
    auto plain = engine::Scene::create();
    auto outside = Node::create();
    outside->setPhysicsBody(PhysicsBody::createCircle(10));
    plain->addChild(outside);
    EXPECT_EQ(body(outside)->getWorld(), nullptr);

    outside->removeFromParent(false);
    scene->addChild(outside);
    EXPECT_EQ(body(outside)->getWorld(), world);

    outside->setPhysicsBody(PhysicsBody::createCircle(20));
    EXPECT_EQ(world->getBodyCount(), 1u) << "the replaced body left";
}

TEST_F(BodyLifetimeTest, a_node_freed_without_clean_up_takes_its_body_out) {
    // Declared outside the block so that the body outlives the local reference to the ball.
    Ref<PhysicsBody> kept;
    {
        auto ball = addBall("ball", {100, 100}, 10);
        kept = Ref<PhysicsBody>(body(ball));
        ball->removeFromParent(false);
        scene->addChild(ball);
        ASSERT_EQ(world->getBodyCount(), 1u);
        scene->removeChild(ball, false);
    }
    step(); // the node is released at the end of the frame after its removal
    EXPECT_EQ(world->getBodyCount(), 0u);
    EXPECT_EQ(kept->getNode(), nullptr);
    step();
}

TEST_F(BodyLifetimeTest, bodies_still_held_when_their_world_goes_are_left_without_one) {
    auto ball = addBall("ball", {100, 100}, 10);
    Ref<PhysicsBody> kept(body(ball));

    scene->setWorld(nullptr);
    world = nullptr;

    EXPECT_EQ(kept->getWorld(), nullptr);
    // A body without a world must still accept changes, and its node must still be removable.
    kept->setEnabled(false);
    kept->setVelocity({1, 1});
    step();
    ball->removeFromParent();
}
