#pragma once

#include <SDL2/SDL_rect.h>
#include <cstdint>
#include <vector>

namespace engine {

/// The parts of a picture worth copying, for a large picture copied 1:1: runs of tiles along each band
/// of rows, each run wholly opaque (copied without blending) or holding see-through pixels (blended).
/// Wholly clear tiles are left out: a frame drawn over the whole screen costs its border, not its hole.
/// Copied 1:1, the runs give the same pixels as the whole picture.
struct CopyTiles {
    static constexpr int kTile = 32;

    struct Run {
        SDL_Rect rect;
        bool opaque;
    };
    std::vector<Run> runs;

    /// From RGBA pixels (alpha the fourth byte); no runs when copying the picture whole costs as little.
    static CopyTiles of(const std::uint8_t* rgba, int pitch, int width, int height);
};

} // namespace engine
