/*
 * Hands out fonts by face and pixel size, opening them on demand. A request looks for the size
 * among the face's open fonts, then resizes the least recently used one if the face has its full
 * share, and otherwise opens another. A fallback font is filed under the face that was asked for,
 * so later requests find it there.
 */
#include "engine/text/FontCache.h"

#include "engine/io/LoadFailures.h"

#include <algorithm>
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
    // Acts as the clock for `lastUse`; one call stamps at most one font, so no two stamps tie.
    ++uses_;
    auto key = std::make_tuple(face.path, face.index);
    if (auto it = faces_.find(key); it != faces_.end()) {
        std::vector<OpenFont>& open = it->second;
        if (open.empty()) {
            return nullptr; // reported when it first failed
        }
        auto same = std::find_if(open.begin(), open.end(),
                                 [sizePixels](const OpenFont& f) { return f.sizePixels == sizePixels; });
        if (same != open.end()) {
            same->lastUse = uses_;
            return same->font;
        }
        if (open.size() >= kFontsPerFace) {
            // With sizes 20, 24 and 30 stamped 5, 9 and 7, a request for 40 resizes the 20 font,
            // and callers still holding that pointer now have size 40.
            OpenFont& oldest =
                *std::min_element(open.begin(), open.end(),
                                  [](const OpenFont& a, const OpenFont& b) { return a.lastUse < b.lastUse; });
            // At 72 dpi a point of the font size is one pixel, which is one design point.
            if (TTF_SetFontSize(oldest.font, sizePixels) != 0) {
                return nullptr;
            }
            oldest.sizePixels = sizePixels;
            oldest.lastUse = uses_;
            return oldest.font;
        }
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "fonts: cannot start SDL_ttf: %s\n", TTF_GetError());
        // No entry exists yet for a new face, so the next call tries the start again.
        return nullptr;
    }
    // Read before `faces_[key]`, which creates the entry.
    const bool first = faces_.find(key) == faces_.end();
    std::vector<OpenFont>& open = faces_[key]; // a failure is remembered too, so it is reported once
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), sizePixels, face.index);
    if (!font) {
        // A damaged or missing face must not leave the texts blank while another face opens.
        const std::string why = "font " + describe(face) + ": " + TTF_GetError();
        // The reason is copied before this point because further open attempts can replace
        // SDL_ttf's error text.
        std::string instead = "; no other face opens, texts stay blank";
        for (const FontFace& other : FontMap::shared().getFallbackFaces()) {
            if (!(other == face) && (font = TTF_OpenFontIndex(other.path.c_str(), sizePixels, other.index))) {
                instead = "; texts use " + describe(other) + " instead";
                break;
            }
        }
        if (first) {
            LoadFailures::report(LoadKind::Font, face.path, why + instead);
        }
    }
    if (font) {
        open.push_back({font, sizePixels, uses_});
    }
    return font;
}

} // namespace engine
