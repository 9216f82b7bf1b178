/*
 * Sends two balls at each other once per pair of masks and reads the outcome from their order
 * afterwards and from the number of contacts heard. Collision and report are separate questions,
 * and each needs both sides: one body's category must share a bit with the other's mask, and the
 * reverse.
 */
#include "PhysicsFixture.h"

using engine::Vec2;

namespace {

struct Masks {
    std::uint32_t category, collision, test;
};

// The game's categories: enemy 2, wall 4, nose 8.
constexpr Masks enemy{2, 14, 14};
// 6 is 2 + 4, so this enemy leaves out the nose's 8: 8 & 6 is 0, although the nose's own mask
// accepts 2.
constexpr Masks libraryEnemy{2, 6, 6};
constexpr Masks wall{4, 2, 2};
constexpr Masks nose{8, 2, 2};

} // namespace

class ContactMaskTest : public PhysicsFixture {};

TEST_F(ContactMaskTest, bodies_collide_and_report_only_when_both_masks_agree) {
    struct Case {
        const char* name;
        Masks a, b;
        bool collide, report;
    };
    const std::vector<Case> cases = {
        {"enemy and enemy", enemy, enemy, true, true},
        {"enemy and nose", enemy, nose, true, true},
        {"enemy and wall", enemy, wall, true, true},
        {"library enemy and nose", libraryEnemy, nose, false, false},
        {"nose and wall", nose, wall, false, false},
        {"nose and nose", nose, nose, false, false},
        {"collision wanted by one side only", {1, 2, 0}, {2, 2, 0}, false, false},
        {"collision both ways, report one way", {1, 2, 2}, {2, 1, 0}, true, false},
        {"report without collision", {1, 0, 2}, {2, 0, 1}, false, true},
        {"defaults: collide, never report",
         {engine::PhysicsBody::kAllBits, engine::PhysicsBody::kAllBits, 0},
         {engine::PhysicsBody::kAllBits, engine::PhysicsBody::kAllBits, 0},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scene, or the balls of the last one would still be flying about.
        SetUp();
        std::vector<std::string> heard;
        listen(scene, heard);
        auto a = addBall("a", {100, 300}, 20);
        auto b = addBall("b", {200, 300}, 20);
        setMasks(a, c.a.category, c.a.collision, c.a.test);
        setMasks(b, c.b.category, c.b.collision, c.b.test);
        body(a)->setVelocity({300, 0});
        body(b)->setVelocity({-300, 0});

        step(30);

        // Each ball covers 5 points a frame, so the gap of 60 closes in about 6 frames.
        // Unhindered, a would end at 250 and b at 50.
        bool bounced = a->getPositionX() < b->getPositionX();
        EXPECT_EQ(bounced, c.collide) << "a at " << a->getPositionX() << ", b at " << b->getPositionX();
        EXPECT_EQ(heard.size(), c.report ? 1u : 0u);
        TearDown();
    }
}
