// The frame cost of the play field's creatures on one core, drawing not counted (goal: mean under
// 0.8 ms at 300 enemies, p99 within 1.5 × the mean, linear in the count): roaming enemies of all
// four patterns, the walking player and its two noses, shot out again each time they come back,
// with the game's contact rule. Each benchmark steps whole frames and reports the mean and p99.
// The danger cue's benchmark times the cue's drawing alone on such a field (goal: under 0.05 ms a
// frame at 70 enemies): choosing the biters and laying out their shapes, each shape's corners placed
// as the renderer places them, without the pixels.
#include "core/GameManager.h"
#include "creatures/ContactRule.h"
#include "creatures/EnemyByMovePattern.h"
#include "creatures/Player.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "play/DangerCue.h"
#include "play/DrawingOptions.h"
#include "tests/game/creatures/CreatureStandInPictures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 1800;

/// Stand-in pictures of the real sizes, so no art needs to be built, and two frames for every kind.
void addPictures() {
    (void)creatures_testing::addCreatureStandInPictures();
    GameManager* gm = GameManager::getInstance();
    gm->enemyDetails.clear();
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        Structs::EnemyDetailStructure detail;
        detail.designNumber = kind;
        detail.animationCount = 2;
        detail.animationType = kind % 2 + 1;
        gm->enemyDetails.insert({kind, detail});
    }
}

/// The size bounds of stage 1's pattern rows, each as often as the row's enemy count: many small
/// creatures, a few large ones.
struct SizeRow {
    float low, high;
    int count;
};
constexpr SizeRow kStageOneSizes[] = {{0.14f, 0.18f, 9}, {0.20f, 0.25f, 8}, {0.28f, 0.36f, 6},
                                      {0.40f, 0.51f, 5}, {0.56f, 0.72f, 3}, {0.80f, 1.01f, 2},
                                      {1.13f, 1.43f, 1}, {1.67f, 2.03f, 1}};

SizeRow sizeOfEnemy(int index) {
    int total = 0;
    for (const SizeRow& r : kStageOneSizes) {
        total += r.count;
    }
    int slot = index % total;
    for (const SizeRow& r : kStageOneSizes) {
        if (slot < r.count) {
            return r;
        }
        slot -= r.count;
    }
    return kStageOneSizes[0];
}

struct Options {
    bool enemiesCollide = true;
    /// Shot out again each time they come back (their pulse stops meanwhile).
    bool nosesExtend = true;
    bool nosesPulse = true;
};

struct Field {
    Field(int enemyCount, Options options) : nosesExtend(options.nosesExtend) {
        engine::SceneController& controller = engine::SceneController::shared();
        controller.reset();
        engine::Random::shared().seed(11);
        addPictures();
        scene = engine::createSceneWithPhysics();
        engine::getPhysicsWorld(scene.get())->setGravity({0, 0});
        controller.runWithScene(scene);

        GameManager* gm = GameManager::getInstance();
        gm->stageNumber = 1;
        gm->setEnemyMovableRect();
        gm->playing = true;
        gm->moveSpeed = 6;
        gm->playerGrowthRate = 0; // the field stays as it is for the whole run
        gm->playerInvincible = false;
        gm->noseExtending = false;
        Common::BaseScoreTable.assign(44, 1.5);

        layer = engine::Node::create();
        scene->addChild(layer);
        player = Player::create();
        player->setPosition(Common::playerInitialPosition);
        layer->addChild(player, 5);
        player->setLevelScale(1.0f, 0);
        if (!options.nosesPulse) {
            for (engine::Node* holder : {player->getFirstNoseHolder(), player->getSecondNoseHolder()}) {
                holder->stopActionByTag(Player::NosePulseTag);
            }
        }

        contacts = engine::EventListenerPhysicsContact::create();
        contacts->onContactBegin = [](engine::PhysicsContact& contact) {
            return ContactRule::onContactBegin(contact);
        };
        controller.getEventDispatcher().addEventListenerWithSceneGraphPriority(contacts, layer);

        for (int i = 0; i < enemyCount; ++i) {
            Structs::EnemyPackage row;
            row.stage_number = 1;
            row.move_pattern = i % 4 + 1;
            row.design_pattern = i % Common::enemyAllCount + 1;
            row.enemy_size_min = sizeOfEnemy(i).low;
            row.enemy_size_max = sizeOfEnemy(i).high;
            row.speed = 120;
            row.chase_distance = 200;
            if (engine::Ref<Enemy> enemy = createEnemyByMovePattern(row)) {
                layer->addChild(enemy, 2);
                if (!options.enemiesCollide) {
                    engine::getPhysicsBody(enemy)->setEnabled(false);
                }
            }
        }
    }
    ~Field() {
        scene.reset();
        engine::SceneController::shared().reset();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        GameManager::getInstance()->playing = false;
    }

    /// One frame as the game runs it: a joystick report, then everything the engine steps.
    void frame(int index) {
        player->moveWithTouchPanel(static_cast<float>(index) * 0.01f);
        if (nosesExtend && !GameManager::getInstance()->noseExtending) {
            player->setNoseLevelScale(0, 0);
        }
        engine::SceneController::shared().stepFrame(kFrame);
    }

    engine::Ref<engine::Scene> scene;
    engine::Ref<engine::Node> layer;
    engine::Ref<Player> player;
    engine::Ref<engine::EventListenerPhysicsContact> contacts;
    bool nosesExtend;
};

void runField(benchmark::State& state, Options options) {
    const int count = static_cast<int>(state.range(0));
    std::vector<double> frameMs;
    for (auto _ : state) {
        Field field(count, options);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            field.frame(i);
        }
        frameMs.clear();
        frameMs.reserve(kMeasuredFrames);
        for (int i = 0; i < kMeasuredFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            field.frame(kWarmUpFrames + i);
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    double sum = 0;
    for (double ms : frameMs) {
        sum += ms;
    }
    std::sort(frameMs.begin(), frameMs.end());
    const double mean = sum / static_cast<double>(frameMs.size());
    const double p99 = frameMs[frameMs.size() * 99 / 100];
    state.counters["enemies"] = static_cast<double>(count);
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["p99_over_mean"] = p99 / mean;
    if (count > 0) {
        state.counters["us_per_enemy"] = mean * 1000 / count;
    }
}

void creaturesField(benchmark::State& state) {
    runField(state, {});
}
// Without enemy collisions: what the creatures' own logic and actions cost.
void creaturesFieldWithoutCollisions(benchmark::State& state) {
    runField(state, {.enemiesCollide = false});
}
// The noses resting on the player, pulsing or held at one size: the difference is what it costs the
// nose bodies to follow the pulse.
void nosesPulsing(benchmark::State& state) {
    runField(state, {.nosesExtend = false});
}
void nosesStill(benchmark::State& state) {
    runField(state, {.nosesExtend = false, .nosesPulse = false});
}

/// Places each fill's corners in the world, as the renderer does before it batches them.
struct CornerPlacer : engine::DrawContext {
    void fillRect(const engine::DrawState& state, const engine::Rect& r) override {
        for (const engine::Vec2 corner :
             {r.origin, engine::Vec2(r.maxX(), r.minY()), engine::Vec2(r.maxX(), r.maxY()),
              engine::Vec2(r.minX(), r.maxY())}) {
            corners.push_back(state.nodeToWorld.apply(corner));
        }
    }
    void drawQuad(const engine::DrawState&, const engine::TexturedQuad&) override {}
    std::vector<engine::Vec2> corners;
};

void dangerCue(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    drawingOptions().dangerCue = true;
    std::vector<double> frameMs;
    std::size_t fills = 0;
    for (auto _ : state) {
        Field field(count, {});
        engine::Ref<DangerCue> cue = DangerCue::create();
        field.layer->addChild(cue, 6);
        CornerPlacer placer;
        const engine::DrawState drawn{engine::AffineTransform::scaling(0.5f, 0.5f), 1, {255, 255, 255}};
        frameMs.clear();
        frameMs.reserve(kMeasuredFrames);
        for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) {
            field.frame(i);
            placer.corners.clear();
            const auto start = std::chrono::steady_clock::now();
            cue->draw(placer, drawn);
            const auto end = std::chrono::steady_clock::now();
            if (i >= kWarmUpFrames) {
                frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
                fills += placer.corners.size() / 4;
            }
        }
    }
    drawingOptions() = {};
    double sum = 0;
    for (double ms : frameMs) {
        sum += ms;
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["enemies"] = static_cast<double>(count);
    state.counters["mean_ms"] = sum / static_cast<double>(frameMs.size());
    state.counters["p99_ms"] = frameMs[frameMs.size() * 99 / 100];
    state.counters["fills_per_frame"] = static_cast<double>(fills) / static_cast<double>(frameMs.size());
}

} // namespace

BENCHMARK(dangerCue)->Arg(70)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(creaturesField)->Arg(150)->Arg(300)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(creaturesFieldWithoutCollisions)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(nosesPulsing)->Arg(0)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(nosesStill)->Arg(0)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
