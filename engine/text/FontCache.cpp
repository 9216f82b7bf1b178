#include "engine/text/FontCache.h"

#include "engine/io/LoadFailures.h"

#include <cstdio>

namespace engine {

namespace {

std::string describe(const FontFace& face) {
    return face.path + " (face " + std::to_string(face.index) + ")";
}

} // namespace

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
        // A damaged or missing face must not leave the texts blank while another face opens.
        const std::string why = "font " + describe(face) + ": " + TTF_GetError();
        std::string instead = "; no other face opens, texts stay blank";
        for (const FontFace& other : FontMap::shared().getFallbackFaces()) {
            if (!(other == face) && (font = TTF_OpenFontIndex(other.path.c_str(), sizePixels, other.index))) {
                instead = "; texts use " + describe(other) + " instead";
                break;
            }
        }
        LoadFailures::report(LoadKind::Font, face.path, why + instead);
    }
    fonts_[key] = font; // a failure is remembered too, so it is reported once
    return font;
}

} // namespace engine
