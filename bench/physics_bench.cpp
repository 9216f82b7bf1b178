// Physics step cost per frame on one core (goal: under 1 ms): the picture book's box with 300 breathing,
// wandering circles, and the play field with 150 node-driven enemies, two noses and a contact listener.
// The box and a drop of 1,000 circles also run on bare Box2D with the same seeds, so the wrapper's own
// cost shows as the ratio of each pair (bench/compare_pairs.py runs them in turn).
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <cmath>
#include <random>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A closed outline: the last point repeats the first, because edges join neighbouring points.
// These 14 points make 13 edges.
const std::vector<Vec2> bookFrame = {{320, 190}, {290, 185}, {250, 160}, {235, 110}, {235, 70},
                                     {0, 125},   {0, 900},   {640, 900}, {640, 125}, {410, 70},
                                     {410, 110}, {390, 160}, {350, 185}, {320, 190}};

// Gives a benchmark a fresh physics scene. The shared controller is reset before and after, so
// nothing from one benchmark carries over into the next.
struct PhysicsScene {
    PhysicsScene() {
        SceneController::shared().reset();
        scene = createSceneWithPhysics();
        world = getPhysicsWorld(scene.get());
        world->setGravity({0, 0});
        SceneController::shared().runWithScene(scene);
    }
    ~PhysicsScene() {
        scene.reset();
        SceneController::shared().reset();
    }
    Ref<Node> addBody(Node* parent, Vec2 at, Ref<PhysicsBody> body, float scale = 1) {
        Ref<Node> node = Node::create();
        node->setPosition(at);
        // Set before the body is attached, so that the body starts at the scaled size: radius 20
        // at scale 0.6 begins as 12, the radius the bare twin uses.
        node->setScale(scale);
        node->setPhysicsBody(std::move(body));
        parent->addChild(node);
        return node;
    }
    Ref<Scene> scene;
    // Not owned: it comes from the scene and must not be used once the scene is gone.
    PhysicsWorld* world = nullptr;
};

// Steps the physics world directly instead of a whole controller frame, so the timing covers the
// scale changes, the pushes and the physics step.
void pictureBookBox(benchmark::State& state) {
    PhysicsScene physics;
    const int count = static_cast<int>(state.range(0));
    physics.addBody(physics.scene, {0, 0}, PhysicsBody::createEdgeChain(bookFrame, {1.0f, 0.5f, 0.5f}, 5));
    // The seed and range must match bareBookBox, or the two runs would simulate different motion.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> speed(-120, 120);
    std::vector<Ref<Node>> creatures;
    for (int i = 0; i < count; ++i) {
        // Rows of 20, filled upwards: circle 25 is in column 5 of row 1, at (175, 272). With 300
        // circles the last row is at y = 818, still under the lid at 900.
        Vec2 at(30 + 29.0f * static_cast<float>(i % 20), 230 + 42.0f * static_cast<float>(i / 20));
        // Made at their first size, as the bare twin makes them, so both start the same simulation.
        creatures.push_back(
            physics.addBody(physics.scene, at, PhysicsBody::createCircle(20, {1.0f, 0.5f, 0.5f}), 0.6f));
    }
    int frame = 0;
    auto advance = [&] {
        // Breathing between 0.6 and 0.72, and a new wander push for a few creatures each frame.
        float scale = 0.66f + 0.06f * std::sin(static_cast<float>(frame) * 0.05f);
        for (int i = 0; i < count; ++i) {
            creatures[i]->setScale(scale);
            // Spreads the pushes out: each circle gets one every 120 frames, which for 300 circles
            // means two or three a frame.
            if ((i + frame) % 120 == 0) {
                getPhysicsBody(creatures[i])->setVelocity({speed(random), speed(random)});
            }
        }
        physics.world->step(kFrame);
        ++frame;
    };
    // Five simulated seconds run untimed first, so the measured frames start from a mixed crowd
    // and not from the tidy grid.
    for (int i = 0; i < 300; ++i) {
        advance();
    }
    for (auto _ : state) {
        advance();
    }
    state.counters["bodies"] = static_cast<double>(physics.world->getBodyCount());
}

// Enemies are moved by setting node positions, not by velocity. When one touches a nose, the
// contact listener switches its body off during the step, and advance() counts the frames until it
// switches the body on again.
void playField(benchmark::State& state) {
    PhysicsScene physics;
    const int count = static_cast<int>(state.range(0));
    // The object layer after one stage change: half size about the field's centre.
    Ref<Node> objects = Node::create();
    objects->setContentSize({640, 900});
    objects->setAnchorPoint({0.5f, 0.5f});
    objects->setPosition(320, 450);
    // Scaling is about the anchor at (320, 450), so a child at (0, 0) lands at (160, 225) in the
    // scene and an enemy's radius of 30 covers 15.
    objects->setScale(0.5f);
    physics.scene->addChild(objects);

    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0, 640), y(0, 900), angle(0, 6.2831853f);
    // step is the move per frame in the object layer's own units; eatenFrames counts the frames
    // since the body was switched off.
    struct Walker {
        Ref<Node> node;
        Vec2 step;
        int eatenFrames = 0;
    };
    std::vector<Walker> enemies;
    for (int i = 0; i < count; ++i) {
        Ref<PhysicsBody> body = PhysicsBody::createCircle(30, {1.0f, 0.5f, 0.5f});
        body->setCategoryBitmask(2);
        // 14 is 2 + 4 + 8, so enemies match each other (2) and the noses (8). The noses' own mask
        // of 2 matches enemies but not the other nose.
        body->setCollisionBitmask(14);
        body->setContactTestBitmask(14);
        float a = angle(random);
        enemies.push_back(
            {physics.addBody(objects, {x(random), y(random)}, body), {3 * std::cos(a), 3 * std::sin(a)}});
    }
    std::vector<Ref<Node>> noses;
    for (Vec2 at : {Vec2(300, 450), Vec2(340, 450)}) {
        Ref<PhysicsBody> body = PhysicsBody::createCircle(40);
        // Not dynamic, so enemies can't push a nose off course; its place comes from the sweep in
        // advance().
        body->setDynamic(false);
        body->setRotationEnable(false);
        body->setCategoryBitmask(8);
        body->setCollisionBitmask(2);
        body->setContactTestBitmask(2);
        noses.push_back(physics.addBody(objects, at, body));
    }
    auto listener = EventListenerPhysicsContact::create();
    long contacts = 0;
    listener->onContactBegin = [&contacts](PhysicsContact& contact) {
        ++contacts;
        PhysicsBody* lower = contact.getBodyA();
        PhysicsBody* higher = contact.getBodyB();
        // The two bodies can arrive in either order. After the swap an enemy (2) is lower and a
        // nose (8) higher; two enemies swap to no effect and fail the test below.
        if (lower->getCategoryBitmask() >= higher->getCategoryBitmask()) {
            std::swap(lower, higher);
        }
        if ((lower->getCategoryBitmask() & 2) && (higher->getCategoryBitmask() & 8)) {
            lower->setEnabled(false);
        }
        return true;
    };
    SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, objects);

    int frame = 0;
    auto advance = [&] {
        // Each enemy walks a fixed distance a frame and turns at the field's edges; an eaten one comes
        // back half a second later.
        for (Walker& w : enemies) {
            // An enemy may stand outside for one frame: from x = 639 with a step of 3 it is placed
            // at 642, its step turns to -3, and the next frame brings it back to 639.
            Vec2 p = w.node->getPosition() + w.step;
            if (p.x < 0 || p.x > 640) {
                w.step.x = -w.step.x;
            }
            if (p.y < 0 || p.y > 900) {
                w.step.y = -w.step.y;
            }
            w.node->setPosition(p);
            PhysicsBody* body = getPhysicsBody(w.node);
            // The count goes up just while the body is off, as the second test is skipped
            // otherwise. The body misses 30 steps and is back for the 31st.
            if (!body->isEnabled() && ++w.eatenFrames > 30) {
                w.eatenFrames = 0;
                body->setEnabled(true);
            }
        }
        // The noses sweep the field.
        float t = static_cast<float>(frame) * 0.02f;
        // The noses stay opposite each other on one ellipse, starting at (570, 450) and (70, 450).
        // A full round takes about 314 frames.
        noses[0]->setPosition(320 + 250 * std::cos(t), 450 + 350 * std::sin(t));
        noses[1]->setPosition(320 - 250 * std::cos(t), 450 - 350 * std::sin(t));
        physics.world->step(kFrame);
        ++frame;
    };
    for (int i = 0; i < 300; ++i) {
        advance();
    }
    for (auto _ : state) {
        advance();
    }
    state.counters["bodies"] = static_cast<double>(physics.world->getBodyCount());
    // Both numbers run from the first warm-up frame, so the average covers the warm-up as well as
    // the measured frames.
    state.counters["contacts/frame"] = static_cast<double>(contacts) / frame;
}

// --- the same scenes on bare Box2D ------------------------------------------------------------------

constexpr float kMetre = PhysicsWorld::kPointsPerMetre;

b2Vec2 metres(Vec2 p) {
    return {p.x / kMetre, p.y / kMetre};
}

// The default body definition is static, so the walls stay put. The edge and fixture definitions
// can be reused for each segment because Box2D copies the shape in CreateFixture.
b2Body* bareEdges(b2World& world, const std::vector<Vec2>& points, float thickness) {
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    b2EdgeShape edge;
    b2FixtureDef fixture;
    fixture.density = 1;
    fixture.friction = 0.5f;
    fixture.restitution = 0.5f;
    fixture.shape = &edge;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        edge.SetTwoSided(metres(points[i]), metres(points[i + 1]));
        // Box2D takes a radius in metres, so a thickness of 5 points becomes 2.5 / kMetre, but not
        // less than Box2D's own polygon skin.
        edge.m_radius = std::max(thickness / 2 / kMetre, b2_polygonRadius);
        body->CreateFixture(&fixture);
    }
    return body;
}

b2Body* bareCircle(b2World& world, Vec2 at, float radius) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = metres(at);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius / kMetre;
    b2FixtureDef fixture;
    fixture.density = 1;
    fixture.friction = 0.5f;
    fixture.restitution = 0.5f;
    fixture.shape = &circle;
    body->CreateFixture(&fixture);
    return body;
}

// Solver passes per step for both bare benchmarks. The pairs compare like with like as long as the
// wrapper steps with the same counts.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Mirrors pictureBookBox step by step: seed, grid, size curve, pushes and warm-up. A change to one
// has to be made in the other, or their ratio loses its meaning.
void bareBookBox(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    b2World world({0, 0});
    bareEdges(world, bookFrame, 5);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> speed(-120, 120);
    std::vector<b2Body*> creatures;
    for (int i = 0; i < count; ++i) {
        Vec2 at(30 + 29.0f * static_cast<float>(i % 20), 230 + 42.0f * static_cast<float>(i / 20));
        creatures.push_back(bareCircle(world, at, 20 * 0.6f));
    }
    int frame = 0;
    auto advance = [&] {
        float scale = 0.66f + 0.06f * std::sin(static_cast<float>(frame) * 0.05f);
        for (int i = 0; i < count; ++i) {
            b2Body* body = creatures[i];
            body->GetFixtureList()->GetShape()->m_radius = 20 * scale / kMetre;
            // Writing m_radius directly leaves the body's mass as it was. Mass follows the area,
            // so going from scale 0.6 to 0.72 makes it 1.44 times as large.
            body->ResetMassData();
            // Box2D skips sleeping bodies, so a resting circle would otherwise change size without
            // its contacts being solved.
            body->SetAwake(true);
            if ((i + frame) % 120 == 0) {
                // x is drawn in its own statement, before y, matching the left-to-right order of
                // the braces in pictureBookBox, so both runs use the same numbers.
                float vx = speed(random);
                body->SetLinearVelocity(metres({vx, speed(random)}));
            }
        }
        world.Step(kFrame, kVelocityIterations, kPositionIterations);
        ++frame;
    };
    for (int i = 0; i < 300; ++i) {
        advance();
    }
    for (auto _ : state) {
        advance();
    }
    state.counters["bodies"] = static_cast<double>(world.GetBodyCount());
}

// 1,000 circles fall into a closed box and settle; one iteration is 600 frames.
const std::vector<Vec2> dropBox = {{0, 0}, {640, 0}, {640, 2000}, {0, 2000}, {0, 0}};
// In points per second squared, pulling towards y = 0; the bare world divides it by kMetre.
constexpr float kGravity = -980;
constexpr int kDropFrames = 600;

// Rows of 20, with odd rows shifted by 10 so that circles don't fall in straight columns: number
// 25 starts at (180, 58). Gaps of 30 and 28 exceed the diameter of 20, so none overlap at the
// start.
Vec2 dropPlace(int i) {
    return {20 + 30.0f * static_cast<float>(i % 20) + static_cast<float>(i / 20 % 2) * 10,
            30 + 28.0f * static_cast<float>(i / 20)};
}

// A settled pile can't be dropped again, so each iteration builds a new scene. Building and
// tearing down happen with the clock paused.
void droppedCircles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            PhysicsScene physics;
            physics.world->setGravity({0, kGravity});
            physics.addBody(physics.scene, {0, 0},
                            PhysicsBody::createEdgeChain(dropBox, {1.0f, 0.5f, 0.5f}, 5));
            for (int i = 0; i < count; ++i) {
                physics.addBody(physics.scene, dropPlace(i),
                                PhysicsBody::createCircle(10, {1.0f, 0.5f, 0.5f}));
            }
            state.ResumeTiming();
            for (int frame = 0; frame < kDropFrames; ++frame) {
                physics.world->step(kFrame);
            }
            // Pausing before the inner block closes keeps the scene's destruction out of the time.
            state.PauseTiming();
        }
        // The clock must be running when an iteration ends, because the next one begins by pausing
        // it.
        state.ResumeTiming();
    }
}

void bareDroppedCircles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            b2World world({0, kGravity / kMetre});
            // Same box, places and radius as droppedCircles, so the two piles start alike.
            bareEdges(world, dropBox, 5);
            for (int i = 0; i < count; ++i) {
                bareCircle(world, dropPlace(i), 10);
            }
            state.ResumeTiming();
            for (int frame = 0; frame < kDropFrames; ++frame) {
                world.Step(kFrame, kVelocityIterations, kPositionIterations);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

} // namespace

// Both benchmarks of a pair take the same count and unit, so their times can be divided directly.
BENCHMARK(pictureBookBox)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(bareBookBox)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(droppedCircles)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(bareDroppedCircles)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(playField)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
