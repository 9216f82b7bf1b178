// The baseline for the game's frame times: a bare SDL program that opens a window of the game's size
// on a named renderer and, at 60 frames a second, clears it, copies one window-sized picture over it
// and presents it. Prints the distribution of the frames' work times (from the frame's start to its
// present) as hanatama's --timing does. Timed beside the game by bench/frame_times.py.
//     bench_bare_frames FRAMES WIDTHxHEIGHT RENDER_DRIVER
#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

double nearestRank(const std::vector<double>& sorted, double share) {
    const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(at, 1) - 1];
}

} // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: bare_frames FRAMES WIDTHxHEIGHT RENDER_DRIVER\n");
        return 2;
    }
    const int frames = std::atoi(argv[1]);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, argv[3]);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1"); // naming a driver turns batching off
    if (SDL_strcasecmp(argv[3], "software") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); // as the game's window does
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_frames: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!renderer || !picture) {
        std::fprintf(stderr, "bare_frames: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 90, 160, 80, 255));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(16'667);
    std::vector<double> times;
    auto next = Clock::now();
    for (int i = 0; i < frames; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const auto started = Clock::now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        next += period;
        std::this_thread::sleep_until(next);
    }
    std::sort(times.begin(), times.end());
    const auto over = times.end() - std::upper_bound(times.begin(), times.end(), 1000.0 / 60);
    std::printf(
        "bare frame times: %zu frames, median %.1f ms, p99 %.1f ms, worst %.1f ms, %td over 16.7 ms\n",
        times.size(), nearestRank(times, 0.5), nearestRank(times, 0.99), times.back(), over);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
