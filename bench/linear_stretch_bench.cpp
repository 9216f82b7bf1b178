// Our part-only bilinear stretch beside SDL's, which stretches the whole picture: a world of the play
// field (640x900) stretched to a window's width, and zoomed to twice that with only the window shown.
#include "engine/render/LinearStretch.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

SDL_Surface* speckled(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::uint32_t seed = 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x, &seed, 4);
        }
    }
    return s;
}

// range(0): the stretched width (the height follows the picture's shape). SDL makes all of it.
void sdlWhole(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 900 / 640;
    SDL_Surface* picture = speckled(640, 900);
    for (auto _ : state) {
        // As the software renderer does for a copy past the edges: a temporary of the copy's size.
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect to{0, 0, w, h};
        SDL_SoftStretchLinear(picture, nullptr, whole, &to);
        benchmark::DoNotOptimize(whole->pixels);
        SDL_FreeSurface(whole);
    }
    SDL_FreeSurface(picture);
}

// The same stretch, only the window's 720x1280 (or less) in its middle.
void ourPart(benchmark::State& state, engine::linear_stretch::Kernel kernel) {
    const int w = static_cast<int>(state.range(0)), h = w * 900 / 640;
    SDL_Surface* picture = speckled(640, 900);
    const SDL_Rect part{(w - std::min(w, 720)) / 2, (h - std::min(h, 1280)) / 2, std::min(w, 720),
                        std::min(h, 1280)};
    std::vector<std::uint32_t> out(static_cast<std::size_t>(part.w * part.h));
    for (auto _ : state) {
        engine::linear_stretch::stretchPart(picture->pixels, picture->pitch, 640, 900, w, h, part, out.data(),
                                            part.w * 4, kernel);
        benchmark::DoNotOptimize(out.data());
    }
    SDL_FreeSurface(picture);
}

void ourPartVector(benchmark::State& state) {
    ourPart(state, engine::linear_stretch::Kernel::Vector);
}
void ourPartPortable(benchmark::State& state) {
    ourPart(state, engine::linear_stretch::Kernel::Portable);
}

} // namespace

BENCHMARK(sdlWhole)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond);
BENCHMARK(ourPartVector)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond);
BENCHMARK(ourPartPortable)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
