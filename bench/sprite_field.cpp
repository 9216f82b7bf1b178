// N moving sprites from one picture through the engine, drawn as SDL's testsprite2 draws them: a
// 640 x 480 window, the picture's first pixel as its transparent colour, blended, each sprite bouncing
// off the edges at up to one pixel a frame, no vsync. Prints "N frames per second" as testsprite2 does,
// so scripts/bench-sprites can run both in turn on the same renderer. The rate leaves out the first
// second (the pictures' upload, the window's first frames), as testsprite2's reports of its later
// seconds do; it runs for FRAMES frames after that, or for SECONDS in all.
//
//     bench_sprite_field [--renderer NAME] [--iterations FRAMES | --seconds SECONDS] [SPRITES] [PICTURE.bmp]
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Mover {
    Sprite* sprite;
    float x, y;
    int dx, dy;
};

} // namespace

int main(int argc, char** argv) {
    std::string rendererName, picture = "/usr/libexec/installed-tests/SDL2/icon.bmp";
    int sprites = 100, frames = 2000;
    double runSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--renderer" && i + 1 < argc) {
            rendererName = argv[++i];
        } else if (arg == "--iterations" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--seconds" && i + 1 < argc) {
            runSeconds = std::atof(argv[++i]);
        } else if (!arg.empty() && arg[0] >= '0' && arg[0] <= '9') {
            sprites = std::atoi(arg.c_str());
        } else {
            picture = arg;
        }
    }
    if (!rendererName.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, rendererName.c_str());
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1"); // naming a driver turns SDL's batching off
        // As the engine's window (engine/platform/Window.cpp) shows a software renderer's surface: straight
        // to the display, not through an OpenGL renderer of SDL's own.
        if (SDL_strcasecmp(rendererName.c_str(), "software") == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sprite field: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sprite field", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SurfacePtr loaded(SDL_LoadBMP(picture.c_str()));
    if (!sdl || !loaded) {
        std::fprintf(stderr, "sprite field: %s\n", SDL_GetError());
        return 1;
    }
    SDL_LockSurface(loaded.get());
    const Uint32 key = loaded->format->BitsPerPixel == 8 ? *static_cast<Uint8*>(loaded->pixels)
                                                         : *static_cast<Uint32*>(loaded->pixels);
    SDL_UnlockSurface(loaded.get());
    SDL_SetColorKey(loaded.get(), SDL_TRUE, key);
    const int w = loaded->w, h = loaded->h;
    Ref<Texture> texture = Texture::createWithSurface(convertToRgba(loaded.get()));

    SceneController::shared().setFrameSize({kWidth, kHeight});
    Ref<Scene> scene = Scene::create();
    std::mt19937 random(static_cast<unsigned>(SDL_GetTicks()));
    std::uniform_int_distribution<int> x(0, kWidth - w), y(0, kHeight - h), speed(-1, 1);
    std::vector<Mover> movers;
    for (int i = 0; i < sprites; ++i) {
        Ref<Sprite> s = Sprite::createWithTexture(texture);
        s->setAnchorPoint({0, 0});
        Mover m{s.get(), static_cast<float>(x(random)), static_cast<float>(y(random)), 0, 0};
        while (m.dx == 0 && m.dy == 0) {
            m.dx = speed(random), m.dy = speed(random);
        }
        s->setPosition(m.x, m.y);
        scene->addChild(s);
        movers.push_back(m);
    }
    {
        Renderer renderer(sdl);
        const std::vector<SceneLayerToDraw> layers = {{scene.get(), 1.0f}};
        const double perSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        const Uint64 launched = SDL_GetPerformanceCounter();
        auto since = [&](Uint64 t) {
            return static_cast<double>(SDL_GetPerformanceCounter() - t) / perSecond;
        };
        constexpr double kWarmUpSeconds = 1;
        Uint64 start = 0;
        int counted = 0;
        while (runSeconds > 0 ? since(launched) < runSeconds : counted < frames) {
            SDL_PumpEvents();
            for (Mover& m : movers) {
                m.x += static_cast<float>(m.dx), m.y += static_cast<float>(m.dy);
                if (m.x < 0 || m.x >= static_cast<float>(kWidth - w)) {
                    m.dx = -m.dx, m.x += static_cast<float>(2 * m.dx);
                }
                if (m.y < 0 || m.y >= static_cast<float>(kHeight - h)) {
                    m.dy = -m.dy, m.y += static_cast<float>(2 * m.dy);
                }
                m.sprite->setPosition(m.x, m.y);
            }
            renderer.renderFrame(layers); // presents
            if (start != 0) {
                ++counted;
            } else if (since(launched) >= kWarmUpSeconds) {
                start = SDL_GetPerformanceCounter();
            }
        }
        const double seconds = start != 0 ? since(start) : 0;
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdl, &info);
        if (counted == 0 || seconds <= 0) {
            std::fprintf(stderr, "sprite field: no frame after the first second\n");
            return 1;
        }
        std::printf("%s: %d sprites, %.2f frames per second\n", info.name, sprites, counted / seconds);
    }
    scene.reset();
    SceneController::shared().reset();
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
