/*
 * Checks a bilinear stretch that can produce just a rectangle of the result against SDL's own
 * software stretch of the whole picture. Noise is stretched once by SDL, then each kernel computes
 * the wanted part, which must equal the same rectangle of SDL's result bit for bit.
 */
#include "engine/render/LinearStretch.h"

#include <SDL2/SDL.h>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::linear_stretch::Kernel;

// Owns its SDL surface and frees it on destruction, so pass it by reference: a copy would free the
// same surface twice.
struct Surface {
    SDL_Surface* s;
    Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    ~Surface() { SDL_FreeSurface(s); }
    std::uint32_t at(int x, int y) const {
        std::uint32_t v;
        // Steps rows by the pitch, which may exceed 4 * w.
        std::memcpy(&v, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x, 4);
        return v;
    }
};

void speckle(Surface& picture, std::uint32_t seed) {
    for (int y = 0; y < picture.s->h; ++y) {
        for (int x = 0; x < picture.s->w; ++x) {
            // Unsigned arithmetic wraps at 32 bits, giving repeatable noise in all four channels,
            // alpha included, so a rounding slip has little chance of going unseen.
            seed = seed * 1664525u + 1013904223u;
            std::memcpy(static_cast<std::uint8_t*>(picture.s->pixels) + y * picture.s->pitch + 4 * x, &seed,
                        4);
        }
    }
}

TEST(LinearStretch, ThisSdlRoundsAsItDoes) {
    EXPECT_TRUE(engine::linear_stretch::matchesSdl());
}

// Every part of every stretch, by either kernel, is the same part of SDL's whole stretch, pads at the
// edges included.
TEST(LinearStretch, APartOfTheStretchIsThatPartOfSdlsWholeStretch) {
    // The part is in pixels of the stretched picture, not of the source: {360, 238, 720, 1280}
    // takes columns 360 to 1080 of 1440.
    struct Case {
        int sourceW, sourceH, w, h;
        SDL_Rect part;
    };
    const Case cases[] = {
        {640, 900, 720, 1012, {0, 0, 720, 1012}},      // the play field on a 720-wide window
        {640, 900, 1440, 2025, {360, 238, 720, 1280}}, // a world zooming, seen in the middle
        {184, 146, 828, 657, {459, 0, 369, 657}},      // a creature's effect past the left edge
        {640, 900, 90, 126, {0, 0, 90, 126}},          // well below its size
        {640, 900, 91, 127, {13, 50, 1, 77}},          // one column
        {2, 2, 37, 41, {0, 0, 37, 41}},                // all pads
        {7, 5, 8, 6, {1, 1, 7, 5}},
        {300, 7, 299, 1000, {3, 990, 296, 10}},
        {33, 1200, 4000, 3, {3990, 0, 10, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceW << "x" << c.sourceH << " to " << c.w << "x" << c.h);
        ASSERT_TRUE(engine::linear_stretch::fits(c.sourceW, c.sourceH, c.w, c.h));
        Surface picture(c.sourceW, c.sourceH), whole(c.w, c.h);
        speckle(picture, static_cast<std::uint32_t>(c.w * 31 + c.h));
        SDL_Rect to{0, 0, c.w, c.h};
        ASSERT_EQ(SDL_SoftStretchLinear(picture.s, nullptr, whole.s, &to), 0);
        for (Kernel kernel : {Kernel::Portable, Kernel::Vector}) {
            // Holds the part alone, with rows packed at part.w * 4 bytes, so pixel (x, y) here
            // answers to (part.x + x, part.y + y) in the whole.
            std::vector<std::uint32_t> part(static_cast<std::size_t>(c.part.w * c.part.h));
            engine::linear_stretch::stretchPart(picture.s->pixels, picture.s->pitch, c.sourceW, c.sourceH,
                                                c.w, c.h, c.part, part.data(), c.part.w * 4, kernel);
            int differing = 0;
            for (int y = 0; y < c.part.h; ++y) {
                for (int x = 0; x < c.part.w; ++x) {
                    differing += part[static_cast<std::size_t>(y * c.part.w + x)] !=
                                 whole.at(c.part.x + x, c.part.y + y);
                }
            }
            EXPECT_EQ(differing, 0) << (kernel == Kernel::Vector ? "vector" : "portable");
        }
    }
}

} // namespace
