/*
 * Renders a font glyph to white RGBA coverage on its first request and serves the stored surface
 * and metrics afterwards.
 */
#include "engine/text/GlyphCache.h"

namespace engine {

GlyphCache& GlyphCache::shared() {
    static auto* instance = new GlyphCache();
    return *instance;
}

const CachedGlyph& GlyphCache::get(TTF_Font* font, int sizePixels, char32_t c) {
    const Key key{font, sizePixels, c};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    // Clearing invalidates every reference handed out before, so a caller must finish with one
    // glyph before asking for the next.
    if (glyphs_.size() >= kMaxGlyphs) {
        glyphs_.clear();
    }
    CachedGlyph glyph;
    TTF_GlyphMetrics32(font, c, &glyph.minX, nullptr, nullptr, nullptr, &glyph.advance);
    if (c != U' ' && c != U'\u3000') {
        const SDL_Color white{255, 255, 255, 255};
        SurfacePtr rendered(TTF_RenderGlyph32_Blended(font, c, white));
        if (rendered) {
            glyph.coverage = convertToRgba(rendered.get());
        }
    }
    return glyphs_.emplace(key, std::move(glyph)).first->second;
}

} // namespace engine
