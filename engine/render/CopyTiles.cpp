#include "engine/render/CopyTiles.h"

#include <algorithm>

namespace engine {

namespace {

enum class Kind { Clear, Mixed, Opaque };

Kind kindOf(const std::uint8_t* rgba, int pitch, int x0, int y0, int x1, int y1) {
    bool clear = true, opaque = true;
    for (int y = y0; y < y1 && (clear || opaque); ++y) {
        const std::uint8_t* p = rgba + static_cast<std::ptrdiff_t>(y) * pitch + x0 * 4 + 3;
        for (int x = x0; x < x1; ++x, p += 4) {
            clear = clear && *p == 0;
            opaque = opaque && *p == 255;
        }
    }
    return clear ? Kind::Clear : opaque ? Kind::Opaque : Kind::Mixed;
}

} // namespace

CopyTiles CopyTiles::of(const std::uint8_t* rgba, int pitch, int width, int height) {
    CopyTiles tiles;
    long long plain = 0; // pixels in clear or opaque tiles: what the runs save
    for (int y0 = 0; y0 < height; y0 += kTile) {
        const int y1 = std::min(height, y0 + kTile);
        Kind runKind = Kind::Clear;
        int runStart = 0;
        auto close = [&](int x) {
            if (runKind != Kind::Clear && x > runStart) {
                tiles.runs.push_back({{runStart, y0, x - runStart, y1 - y0}, runKind == Kind::Opaque});
            }
        };
        for (int x0 = 0; x0 < width; x0 += kTile) {
            const int x1 = std::min(width, x0 + kTile);
            const Kind k = kindOf(rgba, pitch, x0, y0, x1, y1);
            if (k != Kind::Mixed) {
                plain += static_cast<long long>(x1 - x0) * (y1 - y0);
            }
            if (k != runKind) {
                close(x0);
                runKind = k;
                runStart = x0;
            }
        }
        close(width);
    }
    // Each run is one more copy for SDL to set up: worth it only when a good part needs no blending.
    if (plain * 4 < static_cast<long long>(width) * height) {
        tiles.runs.clear();
    }
    return tiles;
}

} // namespace engine
