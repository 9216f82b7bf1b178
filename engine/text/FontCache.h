#pragma once

#include "engine/text/FontMap.h"

#include <SDL2/SDL_ttf.h>
#include <map>
#include <string>
#include <tuple>

namespace engine {

/// Open fonts by face and pixel size, kept for the life of the process (labels re-render with them).
class FontCache {
public:
    static FontCache& shared();

    /// A face that cannot be opened falls back to the first of the font map's other faces that opens
    /// (reported to LoadFailures); null when none does.
    TTF_Font* getFont(const FontFace& face, int sizePixels);

private:
    FontCache() = default;

    std::map<std::tuple<std::string, long, int>, TTF_Font*> fonts_;
};

} // namespace engine
