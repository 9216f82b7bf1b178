#pragma once

#include "engine/text/FontMap.h"

#include <SDL2/SDL_ttf.h>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

/// Open fonts, kept for the life of the process (labels re-render with them). A face holds megabytes
/// of tables (a CJK face's above all), so the sizes share a few open fonts of each face: the one set to
/// the size asked for, else the one least recently used, set to it.
class FontCache {
public:
    /// Open fonts of one face at most; a switch of size costs about as much as drawing a short label.
    static constexpr std::size_t kFontsPerFace = 3;

    static FontCache& shared();

    /// A font of the face set to that size: valid at that size until the next call. A face that cannot
    /// be opened falls back to the first of the font map's other faces that opens (reported to
    /// LoadFailures); null when none does.
    TTF_Font* getFont(const FontFace& face, int sizePixels);

private:
    FontCache() = default;

    struct OpenFont {
        TTF_Font* font;
        int sizePixels;
        std::uint64_t lastUse;
    };
    /// Empty for a face that opens neither itself nor a fallback.
    std::map<std::tuple<std::string, long>, std::vector<OpenFont>> faces_;
    std::uint64_t uses_ = 0;
};

} // namespace engine
