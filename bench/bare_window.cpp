// The baseline for the game's start-up: a bare SDL program that opens a window, presents one frame
// and ends. Prints the steady clock (CLOCK_MONOTONIC, in nanoseconds) when the frame was presented,
// so a script can time it from its own start of the process. Not a Google Benchmark: it is timed as a
// whole process by bench/game_startup.py.
#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 852,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) {
        renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 30, 30, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const auto presented = std::chrono::steady_clock::now().time_since_epoch();
    std::printf(
        "presented %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(presented).count()));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
