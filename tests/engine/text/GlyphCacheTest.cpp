/*
 * Compares glyphs from the shared cache with ones rendered directly by SDL_ttf. It covers separate
 * entries per font size, reuse of an entry, blanks without an image, and correct results after
 * more glyphs were requested than the cache may hold.
 */
#include "engine/text/GlyphCache.h"

#include "engine/text/FontCache.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The tests need this font installed at this path; without it getFont() has nothing to load.
const FontFace kFace{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0};

// The size and ink of a glyph as SDL_ttf renders it now, beside the cached one.
void expectSameAsFresh(TTF_Font* font, char32_t c, const CachedGlyph& cached) {
    SurfacePtr fresh(TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255}));
    ASSERT_TRUE(fresh);
    // Meant for glyphs with ink: a space has no coverage and would stop here.
    ASSERT_TRUE(cached.coverage);
    EXPECT_EQ(cached.coverage->w, fresh->w);
    EXPECT_EQ(cached.coverage->h, fresh->h);
    int minX = 0, advance = 0;
    TTF_GlyphMetrics32(font, c, &minX, nullptr, nullptr, nullptr, &advance);
    EXPECT_EQ(cached.minX, minX);
    EXPECT_EQ(cached.advance, advance);
}

} // namespace

TEST(GlyphCache, GlyphsAreKeptPerFontSoSizesDoNotShareThem) {
    TTF_Font* small = FontCache::shared().getFont(kFace, 20);
    TTF_Font* large = FontCache::shared().getFont(kFace, 40);
    ASSERT_TRUE(small && large);
    const CachedGlyph& a = GlyphCache::shared().get(small, U'8');
    const CachedGlyph& b = GlyphCache::shared().get(large, U'8');
    expectSameAsFresh(small, U'8', a);
    expectSameAsFresh(large, U'8', b);
    EXPECT_GT(b.advance, a.advance);
    // Compares addresses: the same entry must come back, not an equal copy.
    EXPECT_EQ(&GlyphCache::shared().get(small, U'8'), &a) << "asked again: not rendered again";
    const CachedGlyph& space = GlyphCache::shared().get(small, U' ');
    EXPECT_FALSE(space.coverage);
    EXPECT_GT(space.advance, 0);
}

TEST(GlyphCache, AFullCacheStartsAgainAndStillGivesTheRightGlyphs) {
    TTF_Font* font = FontCache::shared().getFont(kFace, 12);
    ASSERT_TRUE(font);
    // Asks for 50 more distinct characters than the limit, so the cache must overflow whatever it
    // held before.
    for (char32_t c = U'\u4E00'; c < U'\u4E00' + GlyphCache::kMaxGlyphs + 50; ++c) {
        GlyphCache::shared().get(font, c);
        ASSERT_LE(GlyphCache::shared().size(), GlyphCache::kMaxGlyphs);
    }
    // The second character requested, from before the overflow, so it may have to be rendered
    // anew.
    expectSameAsFresh(font, U'\u4E01', GlyphCache::shared().get(font, U'\u4E01'));
}
