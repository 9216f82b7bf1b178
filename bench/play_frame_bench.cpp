// The frame cost of the whole play screen on one core (goal: mean under 0.8 ms at 300 enemies, p99
// within 1.5 × the mean): the real main game scene on the generated assets, with the HUD counting
// down, the joystick steered by queued touches, the enemies, the player and the physics world. Drawing
// is measured apart, by the software renderer. Each benchmark reports the mean and p99 of one frame
// and the font texts rendered per frame.
#include "app/GameApplication.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/anim/AnimationRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"
#include "play/MainGameLayer.h"
#include "play/MainGameScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 1800;

engine::SceneController& controller() {
    return engine::SceneController::shared();
}

/// A game in play with `enemyCount` enemies of the first stage's rows, a finger circling on the
/// joystick, and a clock that never runs out.
struct PlayScreen {
    explicit PlayScreen(int enemyCount) {
        controller().reset();
        engine::Random::shared().seed(7);
        std::string pattern = (std::filesystem::temp_directory_path() / "play-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            dir = pattern;
        }
        (void)engine::KeyValueStore::shared().open((dir / "store.db").string());
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setAssetRoot(PLAY_BENCH_ASSET_ROOT);
        files.setSearchPaths(GameApplication::searchPaths());
        for (const char* sheet : {"Enemy_1.plist", "Enemy_2.plist", "Player_1.plist"}) {
            (void)engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        for (const char* animation : {"effect_small.ssbp", "paku_effect.ssbp", "effect_nose.ssbp"}) {
            (void)engine::AnimationRegistry::shared().addFile(animation);
        }
        engine::AudioEngine::shared().start(engine::AudioOutput::Silent);
        UDManager::setDataInt(UDManager::TutorialFlagKey, 4);
        UDManager::setDataInt(UDManager::TotalGamePlayCountKey, 1);
        GameManager* gm = GameManager::getInstance();
        gm->loadGameData();
        gm->resetGameParameter();
        Common::BaseScoreTable.assign(44, 1.5);

        scene = MainGameScene::createScene();
        controller().runWithScene(scene);
        auto* gameScene = dynamic_cast<MainGameScene*>(scene->getChildren().front().get());
        gameScene->gameOverLayerCallback = [](MainGameScene&) {};
        layer = gameScene->getGameLayer();
        for (int i = 0; i < 1200 && layer->getTouchBlocker(); ++i) {
            controller().stepFrame(kFrame);
        }
        touch(engine::TouchPhase::Began, {320, 300});
        controller().stepFrame(kFrame); // the first touch starts play with the first stage's enemies
        // More of the first stage's groups until the field holds the count asked for.
        while (layer->countEnemies() < enemyCount) {
            layer->createEnemy();
        }
        std::vector<engine::Ref<engine::Node>> children = layer->getObjectLayer()->getChildren();
        int extra = layer->countEnemies() - enemyCount;
        for (auto it = children.rbegin(); it != children.rend() && extra > 0; ++it) {
            if ((*it)->getName() == Common::EnemyName) {
                (*it)->removeFromParent();
                --extra;
            }
        }
        gm->stageReleaseScore = 1e300; // the first stage for the whole run
    }
    ~PlayScreen() {
        scene.reset();
        controller().reset();
        engine::AudioEngine::shared().end();
        engine::KeyValueStore::shared().close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void touch(engine::TouchPhase phase, engine::Vec2 at) { controller().queueTouch(phase, 1, at); }

    /// One frame: the finger moves on a circle around where it landed; the clock is kept from the end.
    void frame(int index) {
        const double a = index * 0.02;
        touch(engine::TouchPhase::Moved,
              {static_cast<float>(320 + 80 * std::cos(a)), static_cast<float>(300 + 80 * std::sin(a))});
        GameManager* gm = GameManager::getInstance();
        if (gm->remainingTime < 15) {
            gm->remainingTime = 29;
        }
        controller().stepFrame(kFrame);
    }

    std::filesystem::path dir;
    engine::Ref<engine::Scene> scene;
    MainGameLayer* layer = nullptr;
};

/// `width` x `height`: the pixels drawn into, none for no drawing.
void run(benchmark::State& state, int width = 0, int height = 0) {
    const int count = static_cast<int>(state.range(0));
    std::vector<double> frameMs;
    std::uint64_t renders = 0;
    for (auto _ : state) {
        std::unique_ptr<engine::HeadlessDriver> driver;
        PlayScreen screen(count);
        if (width > 0) {
            driver = engine::HeadlessDriver::create(width, height);
        }
        for (int i = 0; i < kWarmUpFrames; ++i) {
            screen.frame(i);
        }
        frameMs.clear();
        const std::uint64_t rendersBefore = engine::Label::getRenderCount();
        for (int i = 0; i < kMeasuredFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            screen.frame(kWarmUpFrames + i);
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        renders = engine::Label::getRenderCount() - rendersBefore;
        state.counters["enemies_left"] = screen.layer->countEnemies();
    }
    double sum = 0;
    for (double ms : frameMs) {
        sum += ms;
    }
    std::sort(frameMs.begin(), frameMs.end());
    const double mean = sum / static_cast<double>(frameMs.size());
    const double p99 = frameMs[frameMs.size() * 99 / 100];
    state.counters["enemies"] = count;
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["p99_over_mean"] = p99 / mean;
    state.counters["text_renders_per_frame"] = static_cast<double>(renders) / kMeasuredFrames;
}

void playScreen(benchmark::State& state) {
    run(state);
}
void playScreenDrawn(benchmark::State& state) {
    run(state, 640, 1136);
}
// A 720 x 1280 window: every picture 1.125 times its size.
void playScreenDrawnScaled(benchmark::State& state) {
    run(state, 720, 1280);
}

} // namespace

BENCHMARK(playScreen)->Arg(150)->Arg(300)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(playScreenDrawn)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(playScreenDrawnScaled)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
