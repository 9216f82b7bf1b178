/*
 * Works out the portrait shape a window plays at and centres the largest rectangle of that shape
 * in the output.
 */
#include "engine/platform/ViewportFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

float portraitAspectFor(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        return 1136.0f / 640.0f;
    }
    // A 1920 x 1080 window gives 0.5625, which is raised to 1.5.
    return std::clamp(static_cast<float>(heightPixels) / static_cast<float>(widthPixels), kMinPortraitAspect,
                      kMaxPortraitAspect);
}

SDL_Rect fitViewport(int outputWidth, int outputHeight, float aspect) {
    if (outputWidth <= 0 || outputHeight <= 0 || aspect <= 0) {
        return {0, 0, std::max(0, outputWidth), std::max(0, outputHeight)};
    }
    // Tries the full width first. For 1000 x 1000 at 1.775 the height would be 1775, so it becomes
    // 1000 and the width 563, with x at 218.
    int w = outputWidth;
    int h = static_cast<int>(std::lround(static_cast<float>(w) * aspect));
    if (h > outputHeight) {
        h = outputHeight;
        w = std::min(outputWidth, static_cast<int>(std::lround(static_cast<float>(h) / aspect)));
    }
    w = std::max(1, w);
    h = std::max(1, h);
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

} // namespace engine
