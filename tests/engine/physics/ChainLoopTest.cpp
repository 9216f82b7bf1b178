/*
 * Moves circles that keep changing size around inside a closed edge chain for ten simulated
 * minutes and fails on the first frame that ends with a centre outside. The chain and the
 * point-in-polygon check share one list of points, so the wall and its check cannot drift apart.
 */
#include "PhysicsFixture.h"

#include <cmath>
#include <random>

using engine::Node;
using engine::PhysicsBody;
using engine::Ref;
using engine::Vec2;

namespace {

// The picture book's frame: side walls, a top, a floor sloping to the middle over an arch.
const std::vector<Vec2> frame = {{320, 190}, {290, 185}, {250, 160}, {235, 110}, {235, 70},
                                 {0, 125},   {0, 900},   {640, 900}, {640, 125}, {410, 70},
                                 {410, 110}, {390, 160}, {350, 185}, {320, 190}};

// Counts how often a ray to the right of p crosses the outline; an odd count means inside. From
// (320, 500) it meets only the wall at x = 640, so the result is true.
bool insideFrame(Vec2 p) {
    bool inside = false;
    // The last point repeats the first, so j starts at the point before it and i stops short of
    // it.
    for (size_t i = 0, j = frame.size() - 2; i + 1 < frame.size(); j = i++) {
        Vec2 a = frame[i], b = frame[j];
        // A horizontal edge fails the first comparison, which also keeps its zero height out of
        // the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

} // namespace

class ChainLoopTest : public PhysicsFixture {};

TEST_F(ChainLoopTest, a_closed_chain_keeps_fifty_breathing_circles_inside_for_ten_minutes) {
    auto wall = Node::create();
    wall->setPhysicsBody(PhysicsBody::createEdgeChain(frame, {1.0f, 0.5f, 0.5f}, 5));
    scene->addChild(wall);
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> speed(-600, 600);
    std::vector<Ref<Node>> balls;
    for (int i = 0; i < 50; ++i) {
        // Columns are 52 apart and a radius of 20 grows to 24 at most, so neighbours start without
        // overlapping.
        Vec2 at(60 + 52.0f * static_cast<float>(i % 10), 300 + 100.0f * static_cast<float>(i / 10));
        balls.push_back(addBall("ball", at, 20, nullptr, {1.0f, 0.5f, 0.5f}));
        body(balls.back())->setVelocity({speed(random), speed(random)});
    }

    const int frames = 10 * 60 * 60;
    int escaped = 0;
    for (int f = 0; f < frames; ++f) {
        // Breathing, as the book's creatures do: the shapes grow and shrink against the walls.
        float scale = 1.0f + 0.2f * std::sin(static_cast<float>(f) * 0.05f);
        for (auto& ball : balls) {
            ball->setScale(scale);
        }
        if (f % 60 == 0) {
            for (auto& ball : balls) {
                body(ball)->setVelocity({speed(random), speed(random)});
            }
        }
        step();
        for (auto& ball : balls) {
            if (!insideFrame(body(ball)->getPosition())) {
                ++escaped;
            }
        }
        if (escaped > 0) {
            FAIL() << "a circle left the frame at frame " << f;
        }
    }
}
