#pragma once

#include <SDL2/SDL_rect.h>

namespace engine {

/// The pixels SDL's bilinear stretch (SDL_SoftStretchLinear) makes of a picture, computed for a part of
/// the stretched picture only. SDL's software renderer stretches a copy that reaches past the output's
/// edges whole, into a temporary as large as the copy, and then shows a part of it; this gives that
/// part's pixels, byte for byte, at the cost of the part.
namespace linear_stretch {

/// Sizes this handles: SDL's fixed point holds a size times 65536 in an int, and a picture one texel
/// wide or high would make it read outside the picture.
inline bool fits(int sourceWidth, int sourceHeight, int width, int height) {
    constexpr int kMax = 16384;
    return sourceWidth >= 2 && sourceHeight >= 2 && sourceWidth <= kMax && sourceHeight <= kMax &&
           width >= 1 && height >= 1 && width <= kMax && height <= kMax;
}

/// Whether the SDL in use stretches as `stretchPart` does. SDL rounds as its SIMD code does (both passes
/// in one), or on builds without it as its plain C code does (each pass); looked at once, on a test
/// picture. When not, SDL's own stretch has to be used.
bool matchesSdl();

/// How the work is done; both give the same pixels.
enum class Kernel { Portable, Vector };

/// Stretches `source` (sourceWidth x sourceHeight pixels of four bytes, `sourcePitch` bytes a row) to
/// width x height, and writes the part `part` of the result (in its pixels) to `out`, `outPitch`
/// bytes a row. Sizes as `fits` allows; `part` inside width x height.
void stretchPart(const void* source, int sourcePitch, int sourceWidth, int sourceHeight, int width,
                 int height, const SDL_Rect& part, void* out, int outPitch, Kernel kernel = Kernel::Vector);

} // namespace linear_stretch
} // namespace engine
