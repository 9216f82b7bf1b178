#pragma once

#include "engine/render/SdlHandles.h"

#include <SDL2/SDL_ttf.h>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

/// A glyph as labels lay it down: its white coverage (RGBA, null for a blank glyph), the left bearing
/// and the advance, in pixels.
struct CachedGlyph {
    SurfacePtr coverage;
    int minX = 0;
    int advance = 0;
};

/// Rendered glyphs by open font, size and character, so a label whose number changes every frame only
/// lays down glyphs it has drawn before. Fonts stay open for the life of the process, so their address
/// is a lasting key. Bounded: when full it starts again.
class GlyphCache {
public:
    static constexpr std::size_t kMaxGlyphs = 4096;

    static GlyphCache& shared();

    /// Renders the glyph the first time it is asked for, with `font` set to `sizePixels` (as
    /// FontCache::getFont hands it out). Spaces have no coverage.
    const CachedGlyph& get(TTF_Font* font, int sizePixels, char32_t c);
    std::size_t size() const { return glyphs_.size(); }

private:
    GlyphCache() = default;

    struct Key {
        TTF_Font* font;
        int sizePixels;
        char32_t c;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            // Mixed in 64 bits and folded, so a 32-bit size_t (the browser's) keeps every part.
            const std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.font)) ^
                                        (static_cast<std::uint64_t>(k.sizePixels) << 40) ^
                                        (static_cast<std::uint64_t>(k.c) * 0x9E3779B97F4A7C15ull);
            return static_cast<std::size_t>(mixed ^ (mixed >> 32));
        }
    };
    std::unordered_map<Key, CachedGlyph, KeyHash> glyphs_;
};

} // namespace engine
