/*
 * Compares glyphs from the shared cache with what SDL_ttf renders at the same size. One test keeps
 * entries of two sizes side by side, the other asks for more glyphs than the cache may hold.
 */
#include "engine/text/GlyphCache.h"

#include "engine/text/FontCache.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const FontFace kFace{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0};

// The size and ink of a glyph as SDL_ttf renders it now at that size, beside the cached one.
void expectSameAsFresh(int sizePixels, char32_t c, const CachedGlyph& cached) {
    // Asks for the font again, because one handed out earlier may have been switched to another
    // size since.
    TTF_Font* font = FontCache::shared().getFont(kFace, sizePixels);
    ASSERT_TRUE(font);
    SurfacePtr fresh(TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255}));
    ASSERT_TRUE(fresh);
    // A blank glyph has no coverage, so only characters with ink can be passed in.
    ASSERT_TRUE(cached.coverage);
    EXPECT_EQ(cached.coverage->w, fresh->w);
    EXPECT_EQ(cached.coverage->h, fresh->h);
    int minX = 0, advance = 0;
    TTF_GlyphMetrics32(font, c, &minX, nullptr, nullptr, nullptr, &advance);
    EXPECT_EQ(cached.minX, minX);
    EXPECT_EQ(cached.advance, advance);
}

} // namespace

TEST(GlyphCache, GlyphsAreKeptPerFontAndSizeSoSizesDoNotShareThem) {
    TTF_Font* small = FontCache::shared().getFont(kFace, 20);
    ASSERT_TRUE(small);
    const CachedGlyph& a = GlyphCache::shared().get(small, 20, U'8');
    TTF_Font* large = FontCache::shared().getFont(kFace, 40);
    ASSERT_TRUE(large);
    const CachedGlyph& b = GlyphCache::shared().get(large, 40, U'8');
    expectSameAsFresh(20, U'8', a);
    expectSameAsFresh(40, U'8', b);
    EXPECT_GT(b.advance, a.advance);
    // Comparing addresses shows that the entry is the same one and stayed in place while others
    // were added.
    EXPECT_EQ(&GlyphCache::shared().get(small, 20, U'8'), &a) << "asked again: not rendered again";
    const CachedGlyph& space = GlyphCache::shared().get(FontCache::shared().getFont(kFace, 20), 20, U' ');
    EXPECT_FALSE(space.coverage);
    EXPECT_GT(space.advance, 0);
}

TEST(GlyphCache, AFullCacheStartsAgainAndStillGivesTheRightGlyphs) {
    TTF_Font* font = FontCache::shared().getFont(kFace, 12);
    ASSERT_TRUE(font);
    for (char32_t c = U'\u4E00'; c < U'\u4E00' + GlyphCache::kMaxGlyphs + 50; ++c) {
        GlyphCache::shared().get(font, 12, c);
        ASSERT_LE(GlyphCache::shared().size(), GlyphCache::kMaxGlyphs);
    }
    // This character was asked for near the start, before the cache filled, so it has to come out
    // right when rendered anew.
    expectSameAsFresh(12, U'\u4E01', GlyphCache::shared().get(font, 12, U'\u4E01'));
}
