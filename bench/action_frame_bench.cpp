// Frame step cost with 10,000 nodes each running a three-step sequence (goal: under 2 ms a frame).
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void runThreeStepSequences(benchmark::State& state) {
    SceneController& controller = SceneController::shared();
    controller.reset();
    Ref<Scene> scene = Scene::create();
    controller.runWithScene(scene);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Ref<Node> n = Node::create();
        n->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640));
        scene->addChild(n);
        // Endless so that every measured frame steps the same amount of work.
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5, {10, 0}), ScaleTo::create(0.5, 1.5f), FadeTo::create(0.5, 128)})));
    }
    controller.stepFrame(1.0 / 60.0);
    for (auto _ : state) {
        controller.stepFrame(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * count);
    scene.reset();
    controller.reset();
}

} // namespace

BENCHMARK(runThreeStepSequences)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
