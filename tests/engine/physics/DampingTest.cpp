/*
 * Checks how much speed and spin a ball keeps for two seconds after another ball has pushed it.
 * Every case runs in its own scene: set the damping, let the balls meet, remove the pusher, add
 * spin, take a baseline and compare after 120 steps. The limits are shares of that baseline, so
 * the exact strength of the push does not matter.
 */
#include "PhysicsFixture.h"

#include <cmath>
#include <limits>

using engine::Node;
using engine::Ref;

class DampingTest : public PhysicsFixture {};

namespace {
float speedOf(engine::PhysicsBody* b) {
    engine::Vec2 v = b->getVelocity();
    return std::hypot(v.x, v.y);
}
} // namespace

TEST_F(DampingTest, damping_slows_a_body_pushed_by_a_collision_and_its_spin) {
    struct Case {
        const char* name;
        float damping;
        bool setInWorld;               // set while the body is simulated, or before its node enters
        float keptAtMost, keptAtLeast; // share of speed and spin left two seconds after the push
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At a damping of 2, exponential decay over two seconds leaves e^-4, about 0.018, well under
    // the 0.05 allowed. A lower limit of 0 lets a damped ball stop altogether.
    for (const Case& c :
         {Case{"undamped", 0, false, 1.01f, 0.99f}, Case{"damped before entering", 2, false, 0.05f, 0},
          Case{"damped in the world", 2, true, 0.05f, 0},
          Case{"a negative value counts as none", -3, true, 1.01f, 0.99f},
          Case{"not a number counts as none", nan, false, 1.01f, 0.99f}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        Ref<Node> pusher = addBall("pusher", {100, 300}, 20);
        // Built by hand because addBall puts the node into the scene at once, leaving no moment to
        // set the damping before it enters.
        Ref<Node> pushed = Node::create();
        pushed->setPosition(200, 300);
        pushed->setPhysicsBody(engine::PhysicsBody::createCircle(20, kSlippery));
        auto setDamping = [&] {
            body(pushed)->setLinearDamping(c.damping);
            body(pushed)->setAngularDamping(c.damping);
        };
        if (!c.setInWorld) {
            setDamping();
        }
        scene->addChild(pushed);
        if (c.setInWorld) {
            setDamping();
        }
        // Both -3 and not-a-number fail the > 0 test, so 0 is expected for them.
        EXPECT_EQ(body(pushed)->getLinearDamping(), c.damping > 0 ? c.damping : 0);
        body(pusher)->setVelocity({300, 0});
        step(15); // they have met: the pushed ball moves on alone
        // Centres more than two radii of 20 apart show that the balls have separated again.
        ASSERT_LT(pusher->getPositionX() + 40, pushed->getPositionX());
        pusher->removeFromParent(); // so it cannot catch up and push again
        body(pushed)->setAngularVelocity(360);
        step();
        const float speed = speedOf(body(pushed));
        const float spin = body(pushed)->getAngularVelocity();
        // With a baseline near zero the shares below would prove nothing.
        ASSERT_GT(speed, 50);
        step(120);
        EXPECT_LE(speedOf(body(pushed)), speed * c.keptAtMost);
        EXPECT_GE(speedOf(body(pushed)), speed * c.keptAtLeast);
        EXPECT_LE(std::abs(body(pushed)->getAngularVelocity()), std::abs(spin) * c.keptAtMost);
        EXPECT_GE(std::abs(body(pushed)->getAngularVelocity()), std::abs(spin) * c.keptAtLeast);
        TearDown();
    }
}
