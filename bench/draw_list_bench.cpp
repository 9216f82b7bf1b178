// What keeping the frame's draw list between frames could save: a field of N sprites that does not
// change, beside the same field moving every sprite every frame, and beside the same walk with every
// sprite off the screen (the tree walk and the list alone, no pixels). Software renderer into a
// 640 x 480 surface, 32 x 32 discs with transparent corners as testsprite2's picture has them. The
// moving field also runs with hidden draws kept (second argument 0), to show what leaving them out
// saves.
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 480, kPicture = 32;

enum Motion { kStill = 0, kMoving = 1, kOffScreen = 2 };

Ref<Texture> disc() {
    SurfacePtr s = createRgbaSurface(kPicture, kPicture);
    for (int y = 0; y < kPicture; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < kPicture; ++x) {
            const int dx = 2 * x - kPicture + 1, dy = 2 * y - kPicture + 1;
            Uint8* p = row + x * 4;
            p[0] = static_cast<Uint8>(x * 8), p[1] = static_cast<Uint8>(y * 8), p[2] = 160;
            p[3] = dx * dx + dy * dy < kPicture * kPicture ? 255 : 0;
        }
    }
    return Texture::createWithSurface(std::move(s));
}

struct Field {
    struct Mover {
        Sprite* sprite;
        float x, y, dx, dy;
    };

    Field(int count, Motion motion) : scene(Scene::create()) {
        SceneController::shared().setFrameSize({kWidth, kHeight});
        Ref<Texture> picture = disc();
        std::mt19937 random(5);
        std::uniform_int_distribution<int> x(0, kWidth - kPicture), y(0, kHeight - kPicture), speed(-1, 1);
        const float away = motion == kOffScreen ? 4 * kWidth : 0;
        for (int i = 0; i < count; ++i) {
            Ref<Sprite> s = Sprite::createWithTexture(picture);
            s->setAnchorPoint({0, 0});
            Mover m{s.get(), static_cast<float>(x(random)) + away, static_cast<float>(y(random)), 0, 0};
            while (m.dx == 0 && m.dy == 0) {
                m.dx = static_cast<float>(speed(random)), m.dy = static_cast<float>(speed(random));
            }
            s->setPosition(m.x, m.y);
            scene->addChild(s);
            movers.push_back(m);
        }
    }
    ~Field() { SceneController::shared().reset(); }

    // As testsprite2 moves its sprites: a pixel a frame, bouncing off the edges.
    void move() {
        for (Mover& m : movers) {
            m.x += m.dx, m.y += m.dy;
            if (m.x < 0 || m.x >= kWidth - kPicture) {
                m.dx = -m.dx, m.x += 2 * m.dx;
            }
            if (m.y < 0 || m.y >= kHeight - kPicture) {
                m.dy = -m.dy, m.y += 2 * m.dy;
            }
            m.sprite->setPosition(m.x, m.y);
        }
    }

    Ref<Scene> scene;
    std::vector<Mover> movers;
};

void spriteField(benchmark::State& state) {
    const auto motion = static_cast<Motion>(state.range(0));
    Field field(static_cast<int>(state.range(1)), motion);
    auto renderer = HeadlessRenderer::create(kWidth, kHeight);
    renderer->setLeavingOutHidden(state.range(2) != 0);
    const std::vector<SceneLayerToDraw> layers = {{field.scene.get(), 1.0f}};
    for (auto _ : state) {
        if (motion == kMoving) {
            field.move();
        }
        renderer->renderFrame(layers);
    }
    const RenderStats& stats = renderer->getLastFrameStats();
    state.counters["drawn"] = stats.drawn;
    state.counters["hidden"] = stats.hidden;
}

} // namespace

// Arguments: still / moving / off the screen, sprites, hidden draws left out.
BENCHMARK(spriteField)
    ->ArgsProduct({{kStill, kMoving, kOffScreen}, {1000, 10000}, {1}})
    ->Args({kMoving, 1000, 0})
    ->Args({kMoving, 10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
