// A HUD number that changes every frame: the cost of one change, from setString to the new texture
// (goal: 0.05 ms), for a score of eight digits and a countdown with a fraction. The drawn pair shows
// what a frame pays with the texture made for the renderer too: the countdown drawn changing (1) and
// unchanged (0) on the software renderer; the difference of the two is the cost of a change.
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace engine;

namespace {

const std::string kFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

void changingScore(benchmark::State& state) {
    Ref<Label> label = Label::createWithTTF("0", kFont, 28);
    long score = 12345678;
    for (auto _ : state) {
        score += 37;
        label->setString(std::to_string(score));
        benchmark::DoNotOptimize(label->getTexture());
    }
}

/// The countdown's text: seconds and hundredths, counting down from 60.
struct Countdown {
    int hundredths = 6000;
    char text[16] = "60.00";

    const char* next() {
        hundredths = hundredths > 0 ? hundredths - 1 : 6000;
        std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
        return text;
    }
};

void changingCountdown(benchmark::State& state) {
    Ref<Label> label = Label::createWithTTF("0", kFont, 36);
    Countdown countdown;
    for (auto _ : state) {
        label->setString(countdown.next());
        benchmark::DoNotOptimize(label->getTexture());
    }
}

void countdownDrawn(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    auto renderer = HeadlessRenderer::create(320, 568); // half the design size: the frame stays small
    Ref<Scene> scene = Scene::create();
    Ref<Label> label = Label::createWithTTF("60.00", kFont, 36);
    label->setPosition(320, 1000);
    scene->addChild(label);
    const std::vector<SceneLayerToDraw> layers = {{scene.get(), 1.0f}};
    Countdown countdown;
    for (auto _ : state) {
        if (changing) {
            label->setString(countdown.next());
        }
        renderer->renderFrame(layers);
    }
    state.counters["drawn"] = renderer->getLastFrameStats().drawn;
    SceneController::shared().reset();
}

} // namespace

BENCHMARK(changingScore)->Unit(benchmark::kMicrosecond);
BENCHMARK(changingCountdown)->Unit(benchmark::kMicrosecond);
BENCHMARK(countdownDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
