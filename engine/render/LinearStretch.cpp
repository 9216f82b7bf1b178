#include "engine/render/LinearStretch.h"

#include <SDL2/SDL_surface.h>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::linear_stretch {

namespace {

// SDL's fixed point: positions in 16.16, weights in 7 bits.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

/// Where an output pixel samples along one axis: texels `index` and `index + 1`, the second weighing
/// `weight` of kWeightOne.
struct Sample {
    int index;
    int weight;
};

// Output pixel i's centre, in source texels, is start + i * step (16.16). Pixels left of the first
// texel's centre take it alone, and those right of the last but one take the last alone.
void sampleAxis(int sourceSize, int size, int from, int count, std::vector<Sample>& samples) {
    const std::int64_t step = (static_cast<std::int64_t>(sourceSize) << 16) / size;
    // Half a step, rounded as SDL does to match pixman, less half a texel.
    const std::int64_t start = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    samples.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::int64_t at = start + (from + i) * step;
        Sample& s = samples[static_cast<std::size_t>(i)];
        if (at < 0) {
            s = {0, 0};
        } else if ((at >> 16) > sourceSize - 2) {
            s = {sourceSize - 2, kWeightOne};
        } else {
            s = {static_cast<int>(at >> 16), static_cast<int>((at >> (16 - kWeightBits)) & (kWeightOne - 1))};
        }
    }
}

const std::uint8_t* row(const void* pixels, int pitch, int y) {
    return static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
}

// Each channel: the vertical blend of both columns, unrounded, then the horizontal one, rounded down.
void portableRow(const std::uint8_t* top, const std::uint8_t* bottom, int down,
                 const std::vector<Sample>& across, std::uint8_t* out) {
    const int up = kWeightOne - down;
    for (const Sample& s : across) {
        const std::uint8_t* t = top + 4 * s.index;
        const std::uint8_t* b = bottom + 4 * s.index;
        const int right = s.weight, left = kWeightOne - s.weight;
        for (int c = 0; c < 4; ++c) {
            const int l = up * t[c] + down * b[c];
            const int r = up * t[c + 4] + down * b[c + 4];
            *out++ = static_cast<std::uint8_t>((l * left + r * right) >> (2 * kWeightBits));
        }
    }
}

#if defined(__SSE2__)
// The same arithmetic in 16-bit lanes, two output pixels a step.
__m128i verticalPair(const std::uint8_t* top, const std::uint8_t* bottom, __m128i up, __m128i down) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    return _mm_add_epi16(_mm_mullo_epi16(t, up), _mm_mullo_epi16(b, down));
}

// Texel pair (left channels 0-3, right channels 0-3) to the four channels of one pixel, in 32 bits.
__m128i horizontal(__m128i pair, int right) {
    const __m128i interleaved = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
    const __m128i weights = _mm_set1_epi32((right << 16) | (kWeightOne - right));
    return _mm_srli_epi32(_mm_madd_epi16(interleaved, weights), 2 * kWeightBits);
}

void vectorRow(const std::uint8_t* top, const std::uint8_t* bottom, int down,
               const std::vector<Sample>& across, std::uint8_t* out) {
    const __m128i vDown = _mm_set1_epi16(static_cast<short>(down));
    const __m128i vUp = _mm_set1_epi16(static_cast<short>(kWeightOne - down));
    const std::size_t n = across.size();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const Sample& a = across[i];
        const Sample& b = across[i + 1];
        const __m128i pa =
            horizontal(verticalPair(top + 4 * a.index, bottom + 4 * a.index, vUp, vDown), a.weight);
        const __m128i pb =
            horizontal(verticalPair(top + 4 * b.index, bottom + 4 * b.index, vUp, vDown), b.weight);
        const __m128i packed = _mm_packs_epi32(pa, pb);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), _mm_packus_epi16(packed, packed));
    }
    if (i < n) {
        const Sample& a = across[i];
        const __m128i pa =
            horizontal(verticalPair(top + 4 * a.index, bottom + 4 * a.index, vUp, vDown), a.weight);
        const __m128i packed = _mm_packs_epi32(pa, pa);
        const int pixel = _mm_cvtsi128_si32(_mm_packus_epi16(packed, packed));
        std::memcpy(out + 4 * i, &pixel, 4);
    }
}
#endif

} // namespace

void stretchPart(const void* source, int sourcePitch, int sourceWidth, int sourceHeight, int width,
                 int height, const SDL_Rect& part, void* out, int outPitch, Kernel kernel) {
    static thread_local std::vector<Sample> across, down;
    sampleAxis(sourceWidth, width, part.x, part.w, across);
    sampleAxis(sourceHeight, height, part.y, part.h, down);
    // Without SSE2 both kernels are the portable one.
    [[maybe_unused]] const bool vector = kernel == Kernel::Vector;
    for (int y = 0; y < part.h; ++y) {
        const Sample& s = down[static_cast<std::size_t>(y)];
        const std::uint8_t* top = row(source, sourcePitch, s.index);
        const std::uint8_t* bottom = row(source, sourcePitch, s.index + 1);
        std::uint8_t* to = static_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * outPitch;
#if defined(__SSE2__)
        if (vector) {
            vectorRow(top, bottom, s.weight, across, to);
            continue;
        }
#endif
        portableRow(top, bottom, s.weight, across, to);
    }
}

bool matchesSdl() {
    static const bool matches = [] {
        // A picture of many shades, stretched up and down by odd ratios, compared part by part.
        constexpr int kW = 7, kH = 5;
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, 23, 13, 32, SDL_PIXELFORMAT_ARGB8888);
        bool same = picture && stretched;
        if (same) {
            std::uint32_t shade = 0x9e3779b9u;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    shade = shade * 1664525u + 1013904223u;
                    std::memcpy(static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch + 4 * x,
                                &shade, 4);
                }
            }
            for (const SDL_Rect size : {SDL_Rect{0, 0, 23, 13}, SDL_Rect{0, 0, 4, 3}}) {
                SDL_Rect to = size;
                same = same && SDL_SoftStretchLinear(picture, nullptr, stretched, &to) == 0;
                std::vector<std::uint32_t> part(static_cast<std::size_t>(size.w * size.h));
                stretchPart(picture->pixels, picture->pitch, kW, kH, size.w, size.h, size, part.data(),
                            size.w * 4);
                for (int y = 0; same && y < size.h; ++y) {
                    same = std::memcmp(row(stretched->pixels, stretched->pitch, y), &part[y * size.w],
                                       static_cast<std::size_t>(size.w) * 4) == 0;
                }
            }
        }
        SDL_FreeSurface(picture);
        SDL_FreeSurface(stretched);
        return same;
    }();
    return matches;
}

} // namespace engine::linear_stretch
