/*
 * Checks that soft_triangles::drawGeometry gives the same bytes as SDL's software renderer. For
 * each of three output formats, 400 random shapes are drawn twice over the same speckled
 * background, first by SDL_RenderGeometry and then by the engine's function. Both draw into one
 * surface, so SDL's result is copied out before the background is laid again. A shape the engine's
 * function declines is not compared, and a floor on the number drawn keeps that from hiding a
 * failure.
 */
#include "engine/render/SoftTriangles.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using namespace engine;

// Fills a surface or locked texture of 4-byte pixels with noise that depends only on the seed, so
// a second call with the same seed restores the same picture. Rows are stepped by pitch, which may
// exceed 4 * w, and the bytes between are left alone.
void speckle(void* pixels, int pitch, int w, int h, std::uint32_t seed) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            std::uint32_t v = seed;
            // Clear, opaque and see-through texels alike.
            const std::uint32_t kind = (seed >> 8) % 3;
            // The top byte is the alpha in both ARGB8888 and ABGR8888: kind 0 clears it, kind 1
            // fills it, and kind 2 keeps the random value.
            v = kind == 0 ? v & 0x00ffffffu : kind == 1 ? v | 0xff000000u : v;
            std::memcpy(static_cast<std::uint8_t*>(pixels) + y * pitch + 4 * x, &v, 4);
        }
    }
}

// Random triangles, quads turned any way and fans, tinted, faded, blended, cut by a clip and moved by a
// viewport: drawn here, each pixel (all four bytes) is what SDL_RenderGeometry makes of it.
TEST(SoftTriangles, EveryPixelIsTheOneSdlsSoftwareRendererDraws) {
    constexpr int kW = 160, kH = 120;
    for (const Uint32 outputFormat :
         {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, outputFormat);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(out);
        ASSERT_TRUE(sdl);
        SDL_Texture* texture =
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 37, 29);
        ASSERT_TRUE(texture);
        void* texels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(texture, nullptr, &texels, &pitch), 0);
        speckle(texels, pitch, 37, 29, 7);
        SDL_UnlockTexture(texture);
        SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888);

        // Seeded afresh for each output format, so all three see the same shapes and a failing one
        // comes back on the next run.
        std::mt19937 random(42);
        auto uniform = [&random](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(random);
        };
        auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        int drawn = 0, differing = 0;
        for (int n = 0; n < 400; ++n) {
            const SDL_Color color =
                pick(3) == 0
                    ? SDL_Color{255, 255, 255, 255}
                    : SDL_Color{static_cast<Uint8>(pick(256)), static_cast<Uint8>(pick(256)),
                                static_cast<Uint8>(pick(256)), static_cast<Uint8>(pick(2) ? 255 : pick(256))};
            std::vector<SDL_Vertex> vertices;
            std::vector<int> indices;
            // About a quarter of the coordinates land exactly on 0 or 1, the texture's edges,
            // which a uniform draw would hardly ever hit.
            auto uv = [&]() { return pick(4) == 0 ? static_cast<float>(pick(2)) : uniform(0, 1); };
            if (pick(2) == 0) { // a quad turned by any angle, as a sprite is
                const float cx = uniform(-20, kW + 20), cy = uniform(-20, kH + 20), w = uniform(0.2f, 120),
                            h = uniform(0.2f, 120), turn = uniform(0, 6.3f);
                const float u0 = uniform(0, 0.5f), v0 = uniform(0, 0.5f), u1 = uniform(0.5f, 1),
                            v1 = uniform(0.5f, 1);
                const float corner[4][4] = {
                    {-w, -h, u0, v1}, {w, -h, u1, v1}, {w, h, u1, v0}, {-w, h, u0, v0}};
                for (const auto& c : corner) {
                    vertices.push_back({{cx + c[0] * std::cos(turn) - c[1] * std::sin(turn),
                                         cy + c[0] * std::sin(turn) + c[1] * std::cos(turn)},
                                        color,
                                        {c[2], c[3]}});
                }
                indices = {0, 1, 2, 0, 2, 3};
            } else { // a fan of triangles about a centre
                const int sides = 3 + pick(4);
                vertices.push_back({{uniform(0, kW), uniform(0, kH)}, color, {uv(), uv()}});
                // One rim vertex more than there are sides, since the last triangle reads index
                // sides + 1: 3 sides need rim vertices 1 to 4.
                for (int i = 0; i <= sides; ++i) {
                    vertices.push_back({{uniform(-30, kW + 30), uniform(-30, kH + 30)}, color, {uv(), uv()}});
                }
                for (int i = 1; i <= sides; ++i) {
                    indices.insert(indices.end(), {0, i, i + 1});
                }
            }
            const SDL_BlendMode blend =
                std::array{SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}[pick(3)];
            // The smaller viewport stays inside the output at its furthest offset: 8 + 148 is 156
            // of 160 across, 8 + 110 is 118 of 120 down.
            const SDL_Rect viewport =
                pick(2) ? SDL_Rect{0, 0, kW, kH} : SDL_Rect{pick(9), pick(9), kW - 12, kH - 10};
            const bool clipped = pick(2);
            const SDL_Rect clip{pick(60), pick(40), 20 + pick(100), 20 + pick(80)};

            speckle(out->pixels, out->pitch, kW, kH, static_cast<std::uint32_t>(n));
            SDL_RenderSetViewport(sdl, &viewport);
            SDL_RenderSetClipRect(sdl, clipped ? &clip : nullptr);
            SDL_SetTextureBlendMode(texture, blend);
            SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
            // SDL queues draw calls, so without the flush the surface could still hold only the
            // background when it is copied.
            SDL_RenderFlush(sdl);
            const auto* p = static_cast<const std::uint8_t*>(out->pixels);
            const std::vector<std::uint8_t> bySdl(p, p + out->pitch * kH);

            speckle(out->pixels, out->pitch, kW, kH, static_cast<std::uint32_t>(n));
            SDL_Rect outputClip = viewport;
            if (clipped) {
                // SDL takes the clip relative to the viewport, while drawGeometry is given it in
                // output pixels: a clip at 10 under a viewport at 5 starts at 15.
                const SDL_Rect moved{clip.x + viewport.x, clip.y + viewport.y, clip.w, clip.h};
                SDL_IntersectRect(&viewport, &moved, &outputClip);
            }
            ASSERT_EQ(SDL_LockTexture(texture, nullptr, &texels, &pitch), 0);
            const bool ours = soft_triangles::drawGeometry({texels, pitch, 37, 29, format}, vertices.data(),
                                                           static_cast<int>(vertices.size()), indices.data(),
                                                           static_cast<int>(indices.size()), blend, *out,
                                                           outputClip, {viewport.x, viewport.y});
            SDL_UnlockTexture(texture);
            if (ours) {
                ++drawn;
                // The whole surface is compared, so a pixel written outside the clip counts as a
                // difference too.
                differing += std::memcmp(bySdl.data(), out->pixels, bySdl.size()) != 0;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, 360) << "nearly all are drawn here";
        SDL_FreeFormat(format);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(out);
    }
}

} // namespace
