// Drawing cost of 2,000 rotated, scaled, translucent sprites from one sheet plus 20 labels, through the
// engine and through a bare SDL loop issuing the same 2,000 textured quads (goal: the engine within 1.3x
// of the bare loop). Software renderer into a 640 x 1136 surface, and the same in a window when a
// display is there (xvfb-run). Argument 1 draws what SDL's testsprite2 draws instead: upright, unscaled
// 32 x 32 pictures, so its frame rate on the same renderer can stand beside ours.
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kLabels = 20;
constexpr int kWidth = 640, kHeight = 1136;
constexpr int kCells = 4; // a sheet of 4 x 4 frames

// x and y give the centre with y growing upward, rotation is in degrees, and frame counts the
// sheet's cells row by row from the top left.
struct Placement {
    float x, y, rotation, scale;
    std::uint8_t opacity;
    int frame;
};

// The values double as the benchmark arguments, so each benchmark casts range(0) straight back to
// this type.
enum Workload { kTurning = 0, kUpright32 = 1 };

/// Frame size in the sheet: testsprite2's picture is 32 x 32.
int cellPixels(Workload w) {
    return w == kUpright32 ? 32 : 64;
}

// The fixed seed yields the same list on every call. EngineScene and BareScene each call it for
// themselves and still start from identical sprites.
std::vector<Placement> placements(Workload workload) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), turn(0, 360), scale(0.5f, 1.5f);
    std::uniform_int_distribution<int> opacity(96, 224), frame(0, kCells * kCells - 1);
    std::vector<Placement> all;
    for (int i = 0; i < kSprites; ++i) {
        // Braces evaluate their entries left to right, so the random numbers reach the fields in
        // one fixed order. The upright workload draws all six too and overwrites three afterwards,
        // which keeps its positions and frames equal to the turning one's.
        Placement p{x(rng),    y(rng), turn(rng), scale(rng), static_cast<std::uint8_t>(opacity(rng)),
                    frame(rng)};
        if (workload == kUpright32) {
            // As testsprite2 --cyclealpha: one opacity for all in a frame.
            p.rotation = 0;
            p.scale = 1;
            p.opacity = 160;
        }
        all.push_back(p);
    }
    return all;
}

// Sixteen discs of different colours, one per cell.
Ref<Texture> sheetTexture(int cellSize) {
    SurfacePtr s = createRgbaSurface(kCells * cellSize, kCells * cellSize);
    // Pixels are counted from 0, so the middle of a 64-pixel cell is 31.5, between pixels 31 and
    // 32.
    const float centre = static_cast<float>(cellSize) / 2 - 0.5f;
    for (int y = 0; y < s->h; ++y) {
        // Rows lie pitch bytes apart, which can be more than width times 4, so only the steps
        // inside a row use 4.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // With 64-pixel cells, the pixel at x 70, y 130 is in column 1 of row 2, which is cell
            // 9.
            const int cell = (y / cellSize) * kCells + x / cellSize;
            const float dx = static_cast<float>(x % cellSize) - centre,
                        dy = static_cast<float>(y % cellSize) - centre;
            // Alpha falls from 1 to 0 across one pixel, which softens the rim. In a 64-pixel cell
            // it is full up to 29 pixels from the middle and zero from 30, so a transparent margin
            // separates neighbouring discs.
            const float a = std::clamp(centre - 1.5f - std::hypot(dx, dy), 0.0f, 1.0f);
            Uint8* p = row + x * 4;
            p[0] = static_cast<Uint8>(60 + cell * 12), p[1] = static_cast<Uint8>(255 - cell * 14);
            p[2] = static_cast<Uint8>(120 + (cell % 4) * 40), p[3] = static_cast<Uint8>(a * 255);
        }
    }
    return Texture::createWithSurface(std::move(s));
}

// The numbering has to match the cells painted by sheetTexture. With 64-pixel cells, disc_5 gets
// the frame {{64,64},{64,64}}.
std::string sheetXml(int cellSize) {
    const std::string size = std::to_string(cellSize);
    std::string xml = "<plist><dict><key>frames</key><dict>";
    for (int i = 0; i < kCells * kCells; ++i) {
        xml += "<key>disc_" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
               std::to_string((i % kCells) * cellSize) + "," + std::to_string((i / kCells) * cellSize) +
               "},{" + size + "," + size + "}}</string></dict>";
    }
    return xml + "</dict></dict></plist>";
}

/// The engine's scene: sprites from the sheet's frames and labels over them.
struct EngineScene {
    Ref<Scene> scene;
    std::vector<Ref<Sprite>> sprites;
    std::vector<Ref<Label>> labels;

    Workload workload;

    EngineScene(Ref<Texture> sheet, Workload w) : workload(w) {
        SceneController::shared().reset();
        SceneController::shared().setFrameSize({kWidth, kHeight});
        // The cache is shared by the whole process and both workloads use the same disc names with
        // different rectangles, so the old frames go before the new ones are added.
        SpriteFrameCache::shared().removeSpriteFrames();
        (void)SpriteFrameCache::shared().addSpriteFramesWithData(sheetXml(cellPixels(w)), "bench", sheet);
        scene = Scene::create();
        for (const Placement& p : placements(workload)) {
            Ref<Sprite> s = Sprite::createWithSpriteFrameName("disc_" + std::to_string(p.frame) + ".png");
            s->setPosition(p.x, p.y);
            s->setRotation(p.rotation);
            s->setScale(p.scale);
            s->setOpacity(p.opacity);
            scene->addChild(s);
            sprites.push_back(s);
        }
        for (int i = 0; i < kLabels; ++i) {
            Ref<Label> l =
                Label::createWithTTF("スコア " + std::to_string(i * 12345), "FOT-RodinPro-M_0.otf", 28);
            // Twenty rows 54 apart run from y 40 to y 1066, inside the height of 1136.
            l->setPosition(320, 40 + 54.0f * static_cast<float>(i));
            scene->addChild(l);
            labels.push_back(l);
        }
    }
    // Every sprite turns a little each frame, as the bare loop's do.
    void turn() {
        // The bare loop draws this workload with plain copies that cannot turn, so the engine's
        // sprites must stay upright as well.
        if (workload == kUpright32) {
            return;
        }
        for (auto& s : sprites) {
            s->setRotation(s->getRotation() + 1);
        }
    }
};

/// The bare loop: the same quads straight to SDL, one call per sprite: SDL_RenderGeometry for turned
/// ones, SDL_RenderCopyF for upright ones (as testsprite2 does).
struct BareScene {
    // Borrowed from the caller, who must destroy it after this object, since the destructor still
    // frees textures made from it.
    SDL_Renderer* sdl;
    SDL_Texture* sheet;
    std::vector<SDL_Texture*> labels;
    std::vector<SDL_FRect> labelRects;
    Workload workload;
    // A separate copy, because drawFrame advances the rotations without touching the engine's
    // sprites.
    std::vector<Placement> sprites;

    // Uploads the engine's own sheet and label pictures to this renderer, so both loops draw the
    // same pixels. The world is only read here and no reference to it is kept.
    BareScene(SDL_Renderer* renderer, const Texture& sheetPicture, const EngineScene& world)
        : sdl(renderer), workload(world.workload), sprites(placements(world.workload)) {
        const std::vector<Ref<Label>>& engineLabels = world.labels;
        sheet = SDL_CreateTextureFromSurface(sdl, const_cast<SDL_Surface*>(sheetPicture.getSurface()));
        SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sheet, SDL_ScaleModeLinear);
        for (const auto& l : engineLabels) {
            Texture* t = l->getTexture();
            SDL_Texture* text = SDL_CreateTextureFromSurface(sdl, const_cast<SDL_Surface*>(t->getSurface()));
            SDL_SetTextureBlendMode(text, SDL_BLENDMODE_BLEND);
            labels.push_back(text);
            const float w = static_cast<float>(t->getPixelsWide()),
                        h = static_cast<float>(t->getPixelsHigh());
            // The label's position is its centre with y upward, while SDL wants the top left
            // corner with y downward. A label 30 high at y 40 starts at 1136 - 40 - 15 = 1081.
            labelRects.push_back({l->getPositionX() - w / 2, kHeight - l->getPositionY() - h / 2, w, h});
        }
    }
    ~BareScene() {
        for (SDL_Texture* t : labels) {
            SDL_DestroyTexture(t);
        }
        SDL_DestroyTexture(sheet);
    }
    void drawFrame() {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        for (Placement& p : sprites) {
            if (workload == kUpright32) {
                const int cell = cellPixels(workload);
                const SDL_Rect src{(p.frame % kCells) * cell, (p.frame / kCells) * cell, cell, cell};
                // The same flip as for the labels: a 32-pixel sprite centred at x 100, y 200 gets
                // its top left corner at 84, 920.
                const SDL_FRect dst{p.x - cell / 2.0f, kHeight - p.y - cell / 2.0f, float(cell), float(cell)};
                // A plain copy has no vertex colours, so the opacity travels through the texture's
                // alpha modulation, set again before each copy.
                SDL_SetTextureAlphaMod(sheet, p.opacity);
                SDL_RenderCopyF(sdl, sheet, &src, &dst);
                continue;
            }
            // p refers to the stored placement, so the turn adds up from frame to frame as it does
            // in EngineScene.
            p.rotation += 1;
            // The corners are turned while y still points up, where a negative angle is clockwise.
            // At 90 degrees the top right corner lands at the bottom right.
            const float r = -p.rotation * static_cast<float>(M_PI) / 180, c = std::cos(r), s = std::sin(r);
            const float half = static_cast<float>(cellPixels(workload)) / 2 * p.scale;
            // Frame 6 is column 2 of row 1, so u0 is 0.5 and v0 is 0.25. The division inside the
            // cast must stay an integer one to give the row.
            const float u0 = static_cast<float>(p.frame % kCells) / kCells;
            const float v0 = static_cast<float>(p.frame / kCells) / kCells;
            const float du = 1.0f / kCells;
            const float corner[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
            // Corners start at the bottom left with y upward, but texture rows run downward, so
            // the first two take the larger v. Without that the pictures would be upside down.
            const float uv[4][2] = {{u0, v0 + du}, {u0 + du, v0 + du}, {u0 + du, v0}, {u0, v0}};
            SDL_Vertex v[4];
            for (int k = 0; k < 4; ++k) {
                const float wx = p.x + c * corner[k][0] - s * corner[k][1];
                const float wy = p.y + s * corner[k][0] + c * corner[k][1];
                // The flip to SDL's downward y comes after the rotation. White leaves the
                // texture's colours unchanged, and the vertex alpha carries the opacity.
                v[k] = {{wx, kHeight - wy}, {255, 255, 255, p.opacity}, {uv[k][0], uv[k][1]}};
            }
            SDL_RenderGeometry(sdl, sheet, v, 4, indices, 6);
        }
        // Labels come last so that they cover the sprites, as in the engine's scene.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            SDL_RenderCopyF(sdl, labels[i], nullptr, &labelRects[i]);
        }
    }
};

void engineSoftware(benchmark::State& state) {
    const auto workload = static_cast<Workload>(state.range(0));
    Ref<Texture> sheet = sheetTexture(cellPixels(workload));
    EngineScene world(sheet, workload);
    auto renderer = HeadlessRenderer::create(kWidth, kHeight);
    const std::vector<SceneLayerToDraw> layers = {{world.scene.get(), 1.0f}};
    for (auto _ : state) {
        world.turn();
        renderer->renderFrame(layers);
    }
    // Taken from the last frame alone, not summed over the iterations.
    state.counters["drawn"] = renderer->getLastFrameStats().drawn;
    SceneController::shared().reset();
}

void bareSoftware(benchmark::State& state) {
    const auto workload = static_cast<Workload>(state.range(0));
    Ref<Texture> sheet = sheetTexture(cellPixels(workload));
    EngineScene world(sheet, workload); // labels and placements
    // The software renderer draws into this surface, which is released at the end of the function,
    // after the renderer is gone.
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
    {
        // The inner block makes the scene free its textures before SDL_DestroyRenderer runs.
        BareScene bare(sdl, *sheet, world);
        for (auto _ : state) {
            bare.drawFrame();
            // Nothing is presented here, so the flush makes SDL carry out its queued drawing
            // within the timed iteration.
            SDL_RenderFlush(sdl);
        }
    }
    SDL_DestroyRenderer(sdl);
    SceneController::shared().reset();
}

/// A window of the design size, when a display is there; no vsync, so frames are not held back.
struct BenchWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;

    // A failure at any step leaves sdl null, which the callers test before they draw.
    BenchWindow() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        window = SDL_CreateWindow("render bench", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
        sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    }
    ~BenchWindow() {
        if (sdl) {
            SDL_DestroyRenderer(sdl);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::string name() const {
        SDL_RendererInfo info;
        return sdl && SDL_GetRendererInfo(sdl, &info) == 0 ? info.name : "none";
    }
};

// Needs a display variable, and SDL_VIDEODRIVER either unset or naming x11 or wayland; a driver
// such as dummy is refused even when DISPLAY is set. A refusal also marks the benchmark as
// skipped, so callers just return.
bool haveDisplay(benchmark::State& state) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver && std::string(driver) != "x11" && std::string(driver) != "wayland") ||
        (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))) {
        state.SkipWithError("no display: run under xvfb-run");
        return false;
    }
    return true;
}

void engineWindow(benchmark::State& state) {
    if (!haveDisplay(state)) {
        return;
    }
    const auto workload = static_cast<Workload>(state.range(0));
    Ref<Texture> sheet = sheetTexture(cellPixels(workload));
    EngineScene world(sheet, workload);
    BenchWindow w;
    if (!w.sdl) {
        state.SkipWithError("no window renderer");
        return;
    }
    state.SetLabel(w.name());
    {
        // Lives in its own block so that it ends before the window's SDL renderer, which it draws
        // through, is destroyed.
        Renderer renderer(w.sdl);
        const std::vector<SceneLayerToDraw> layers = {{world.scene.get(), 1.0f}};
        for (auto _ : state) {
            world.turn();
            renderer.renderFrame(layers); // presents
        }
    }
    SceneController::shared().reset();
}

void bareWindow(benchmark::State& state) {
    if (!haveDisplay(state)) {
        return;
    }
    const auto workload = static_cast<Workload>(state.range(0));
    Ref<Texture> sheet = sheetTexture(cellPixels(workload));
    EngineScene world(sheet, workload);
    BenchWindow w;
    if (!w.sdl) {
        state.SkipWithError("no window renderer");
        return;
    }
    state.SetLabel(w.name());
    {
        // Its textures belong to w.sdl, so they are freed at the end of this block, while w still
        // exists.
        BareScene bare(w.sdl, *sheet, world);
        for (auto _ : state) {
            bare.drawFrame();
            // Presenting is part of the timed work, to match the engine's renderFrame.
            SDL_RenderPresent(w.sdl);
        }
    }
    SceneController::shared().reset();
}

} // namespace

// Wall-clock time is used so that waiting on other threads or the graphics driver counts too,
// which CPU time would leave out.
BENCHMARK(engineSoftware)->Arg(kTurning)->Arg(kUpright32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bareSoftware)->Arg(kTurning)->Arg(kUpright32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(engineWindow)->Arg(kTurning)->Arg(kUpright32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bareWindow)->Arg(kTurning)->Arg(kUpright32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
