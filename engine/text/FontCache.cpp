#include "engine/text/FontCache.h"

#include <cstdio>

namespace engine {

FontCache& FontCache::shared() {
    static auto* instance = new FontCache();
    return *instance;
}

TTF_Font* FontCache::getFont(const FontFace& face, int sizePixels) {
    if (sizePixels <= 0) {
        return nullptr;
    }
    auto key = std::make_tuple(face.path, face.index, sizePixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "fonts: cannot start SDL_ttf: %s\n", TTF_GetError());
        return nullptr;
    }
    // At 72 dpi a point of the font size is one pixel, which is one design point.
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), sizePixels, face.index);
    if (!font) {
        std::fprintf(stderr, "font %s (face %ld): %s\n", face.path.c_str(), face.index, TTF_GetError());
    }
    fonts_[key] = font; // a failure is remembered too, so it is reported once
    return font;
}

} // namespace engine
