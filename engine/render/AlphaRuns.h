#pragma once

#include <SDL2/SDL_surface.h>
#include <cstdint>
#include <vector>

namespace engine {

/// Where each row of a picture shows at all and where it is fully opaque, found once from its pixels
/// so that draws hidden behind later opaque pixels can be left out after the pixels are gone. Kept
/// small: per row the span from the first to the last pixel with any alpha, and its two longest runs
/// of alpha 255.
class AlphaRuns {
public:
    /// Columns [begin, end); empty when they are equal.
    struct Run {
        std::uint16_t begin = 0, end = 0;
    };
    struct Row {
        Run shown;
        Run opaque[2];
    };

    /// From RGBA32 pixels. Nothing is known of a picture wider than a run can hold.
    static AlphaRuns find(const SDL_Surface& rgba);

    bool isKnown() const { return !rows_.empty(); }
    /// Row `y` (0 at the top), for 0 <= y < the picture's height of a known picture.
    const Row& row(int y) const { return rows_[static_cast<std::size_t>(y)]; }

private:
    std::vector<Row> rows_;
};

} // namespace engine
