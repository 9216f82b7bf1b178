// Removing half of N nodes that run actions and per-frame updates, in one frame: the frame's cost per
// removed node should not grow with N (a node's clean-up touches its own entries only).
#include "engine/actions/Actions.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace engine;

namespace {

/// A creature-like node: an endless move and a per-frame update.
class Walker : public Node {
public:
    static Ref<Walker> create() { return createInitialized<Walker>(); }
    void update(float dt) override { setRotation(getRotation() + dt); }

protected:
    Walker() = default;
};

/// The frame with the removal (remove = true), or the same frame without it, to run beside it.
void frameOfNodes(benchmark::State& state, bool remove) {
    SceneController& controller = SceneController::shared();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        controller.reset();
        Ref<Scene> scene = Scene::create();
        controller.runWithScene(scene);
        Ref<Layer> field = Layer::create();
        scene->addChild(field);
        std::vector<Node*> nodes;
        for (int i = 0; i < count; ++i) {
            Ref<Walker> n = Walker::create();
            n->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(0.5, {10, 0}), MoveBy::create(0.5, {-10, 0})})));
            n->runAction(RepeatForever::create(FadeTo::create(1, 128)));
            n->scheduleUpdate();
            field->addChild(n);
            nodes.push_back(n.get());
        }
        controller.stepFrame(1.0 / 60.0); // every action has started
        // The game removes them from a task (or an update, a contact handler) inside the frame.
        MainThreadQueue::shared().post([&nodes, remove] {
            for (std::size_t i = 0; remove && i < nodes.size(); i += 2) {
                nodes[i]->removeFromParent();
            }
        });
        state.ResumeTiming();
        controller.stepFrame(1.0 / 60.0);
        state.PauseTiming();
        benchmark::DoNotOptimize(field->getChildrenCount());
        scene.reset();
        field.reset();
        controller.reset();
        state.ResumeTiming();
    }
    const double removed = static_cast<double>(state.iterations()) * (count / 2);
    state.counters["per_removed_node"] =
        benchmark::Counter(removed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

void removeHalfInOneFrame(benchmark::State& state) {
    frameOfNodes(state, true);
}
void sameFrameWithoutRemoval(benchmark::State& state) {
    frameOfNodes(state, false);
}

BENCHMARK(removeHalfInOneFrame)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(sameFrameWithoutRemoval)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
