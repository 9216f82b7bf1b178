// A HUD number that changes every frame: the cost of one change, from setString to the new texture
// (goal: 0.05 ms), for a score of eight digits and a countdown with a fraction.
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

void changingCountdown(benchmark::State& state) {
    Ref<Label> label = Label::createWithTTF("0", kFont, 36);
    int hundredths = 6000;
    char text[16];
    for (auto _ : state) {
        hundredths = hundredths > 0 ? hundredths - 1 : 6000;
        std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
        label->setString(text);
        benchmark::DoNotOptimize(label->getTexture());
    }
}

} // namespace

BENCHMARK(changingScore)->Unit(benchmark::kMicrosecond);
BENCHMARK(changingCountdown)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
