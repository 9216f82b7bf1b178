/*
 * Scans a picture's alpha bytes once, row by row, stepping over whole opaque runs at a time.
 * Alphas 0, 128, 255, 255, 0, 255 give shown [1, 6) and opaque [2, 4) and [5, 6).
 */
#include "engine/render/AlphaRuns.h"

#include <limits>

namespace engine {

AlphaRuns AlphaRuns::find(const SDL_Surface& rgba) {
    AlphaRuns found;
    // A run's end can equal the width, so the width itself must fit in 16 bits; otherwise the
    // result has no rows and isKnown is false.
    if (rgba.w <= 0 || rgba.h <= 0 || rgba.w > std::numeric_limits<std::uint16_t>::max()) {
        return found;
    }
    found.rows_.resize(static_cast<std::size_t>(rgba.h));
    const auto* bytes = static_cast<const std::uint8_t*>(rgba.pixels);
    for (int y = 0; y < rgba.h; ++y) {
        const std::uint8_t* alpha = bytes + static_cast<std::ptrdiff_t>(y) * rgba.pitch + 3;
        Row& row = found.rows_[static_cast<std::size_t>(y)];
        int first = -1, last = -1;
        for (int x = 0; x < rgba.w;) {
            if (alpha[x * 4] == 0) {
                ++x;
                continue;
            }
            first = first < 0 ? x : first;
            // Stays at x when this pixel is only partly opaque, which then counts as shown but
            // starts no run.
            int end = x;
            while (end < rgba.w && alpha[end * 4] == 255) {
                ++end;
            }
            if (end > x) {
                // Keep the two longest runs, the longer first.
                const Run run{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end)};
                auto length = [](Run r) { return r.end - r.begin; };
                // Strictly longer, so of equal runs the leftmost keeps its place.
                if (length(run) > length(row.opaque[0])) {
                    row.opaque[1] = row.opaque[0];
                    row.opaque[0] = run;
                } else if (length(run) > length(row.opaque[1])) {
                    row.opaque[1] = run;
                }
                x = end;
            } else {
                ++x;
            }
            // x has already moved past the pixel or run, so this is an exclusive end.
            last = x;
        }
        if (first >= 0) {
            row.shown = {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last)};
        }
    }
    return found;
}

} // namespace engine
