#include "engine/text/FontCache.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;

namespace {

const FontFace kFace{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0};

struct Metrics {
    int height, lineSkip, advance;
    bool operator==(const Metrics&) const = default;
};

Metrics metricsOf(TTF_Font* font) {
    Metrics m{TTF_FontHeight(font), TTF_FontLineSkip(font), 0};
    TTF_GlyphMetrics32(font, U'\u5927', nullptr, nullptr, nullptr, nullptr, &m.advance);
    return m;
}

TEST(FontCache, MoreSizesThanOpenFontsShareThemAndEachIsHandedOutAtItsSize) {
    ASSERT_TRUE(FontCache::shared().getFont(kFace, 14)); // starts SDL_ttf
    // Each size's metrics from a font of its own, to compare with.
    const int sizes[] = {14, 22, 30, 38, 46, 54};
    std::vector<Metrics> fresh;
    for (int size : sizes) {
        TTF_Font* own = TTF_OpenFontIndex(kFace.path.c_str(), size, kFace.index);
        ASSERT_TRUE(own) << TTF_GetError();
        fresh.push_back(metricsOf(own));
        TTF_CloseFont(own);
    }
    std::set<TTF_Font*> open;
    for (int round = 0; round < 2; ++round) { // the second round finds every size switched away
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            TTF_Font* font = FontCache::shared().getFont(kFace, sizes[i]);
            ASSERT_TRUE(font);
            open.insert(font);
            EXPECT_EQ(metricsOf(font), fresh[i]) << "size " << sizes[i] << ", round " << round;
        }
    }
    EXPECT_LE(open.size(), FontCache::kFontsPerFace);
    // A size asked for again at once keeps its font.
    EXPECT_EQ(FontCache::shared().getFont(kFace, 54), FontCache::shared().getFont(kFace, 54));
}

} // namespace
