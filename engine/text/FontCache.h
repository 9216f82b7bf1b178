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

    /// Null (with a message on stderr, once per face and size) when the face cannot be opened.
    TTF_Font* getFont(const FontFace& face, int sizePixels);

private:
    FontCache() = default;

    std::map<std::tuple<std::string, long, int>, TTF_Font*> fonts_;
};

} // namespace engine
