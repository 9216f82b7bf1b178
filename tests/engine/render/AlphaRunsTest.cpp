/*
 * Checks the scan that finds, for each row of a surface, the span holding anything visible and its
 * two longest fully opaque runs. Each case spells a one-row texture as text, which the alpha of
 * each character turns into pixels.
 */
#include "engine/render/AlphaRuns.h"

#include "RenderFixture.h"

#include <string>

using namespace engine;

namespace {

TEST(AlphaRuns, FindsWhereEachRowShowsAndItsTwoLongestOpaqueRuns) {
    // '#' opaque, '+' translucent, '.' transparent.
    struct Case {
        std::string row;
        AlphaRuns::Run shown, longest, next;
    };
    // Runs are half-open and the longer comes first. In "..##.###.#" the row shows from 2 to 10,
    // the opaque runs are 2-4, 5-8 and 9-10, and the shortest is dropped. A missing run is 0-0.
    const Case cases[] = {
        {"..........", {0, 0}, {0, 0}, {0, 0}},  {"##########", {0, 10}, {0, 10}, {0, 0}},
        {"..##.###.#", {2, 10}, {5, 8}, {2, 4}}, {"#.##.###..", {0, 8}, {5, 8}, {2, 4}},
        {".+##+###+.", {1, 9}, {5, 8}, {2, 4}},  {"++++++++++", {0, 10}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Ref<Texture> t = render_test::makeTexture(static_cast<int>(c.row.size()), 1, [&c](int x, int) {
            const char p = c.row[static_cast<std::size_t>(x)];
            return SDL_Color{9, 9, 9, static_cast<Uint8>(p == '#' ? 255 : p == '+' ? 100 : 0)};
        });
        const AlphaRuns runs = AlphaRuns::find(*t->getSurface());
        ASSERT_TRUE(runs.isKnown());
        const AlphaRuns::Row& r = runs.row(0);
        auto same = [](AlphaRuns::Run a, AlphaRuns::Run b) { return a.begin == b.begin && a.end == b.end; };
        EXPECT_TRUE(same(r.shown, c.shown)) << c.row << ": shown " << r.shown.begin << "-" << r.shown.end;
        EXPECT_TRUE(same(r.opaque[0], c.longest))
            << c.row << ": " << r.opaque[0].begin << "-" << r.opaque[0].end;
        EXPECT_TRUE(same(r.opaque[1], c.next))
            << c.row << ": " << r.opaque[1].begin << "-" << r.opaque[1].end;
    }
}

} // namespace
