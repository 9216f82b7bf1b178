/*
 * Lays out labels and reads the pixels back, from a headless frame or straight from the label's
 * texture, to check wrapping, alignment, colours, outlines, cuts and character maps. The fixture
 * loads the shared font map afresh for each of its tests, so a test may load another map without
 * affecting the next. Label positions count y upwards while pixel rows count downwards, and the
 * reading code converts between them. The last two tests load font maps of their own and draw
 * nothing.
 */
#include "engine/text/Label.h"

#include "engine/io/LoadFailures.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/text/FontMap.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

const std::string kRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const std::string kBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

/// Draws into a 640 x 1136 surface, one pixel per point, and counts lit pixels in design rectangles.
class LabelPixels : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        renderer = HeadlessRenderer::create(640, 1136);
        ASSERT_TRUE(renderer);
        // The controller gets a plain pointer while the fixture stays the owner, which is why
        // TearDown has to take it back before the renderer goes.
        controller().setRenderer(renderer.get());
        FontMap::shared().clear();
        // Gives the tests one known name, "Bold.otf", and the regular face as the system face that
        // unknown names fall back to.
        ASSERT_TRUE(FontMap::shared().loadFromString(R"({"fonts": {"Bold.otf": [")" + kBold +
                                                         R"(", 0]}, "system": [")" + kRegular + R"(", 0]})",
                                                     "test map"));
    }
    void TearDown() override {
        // Has to come before the renderer is reset, or the controller would be left with a pointer
        // to a destroyed object.
        controller().setRenderer(nullptr);
        EngineFixture::TearDown();
        renderer.reset();
    }
    /// Lit pixels (any channel above half) in a design rectangle, y up.
    int ink(const Rect& r) const {
        int n = 0;
        // The lower bounds are included and the upper ones are not, so rectangles that share an
        // edge do not count a pixel twice: a rectangle at y 540 of height 60 reads 540 to 599.
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
                // Turns the row over: y 0 is the bottom row, 1135, and y 1135 is the top row, 0.
                SDL_Color c = renderer->getPixel(x, 1135 - y);
                n += (c.r > 128 || c.g > 128 || c.b > 128) ? 1 : 0;
            }
        }
        return n;
    }
    Ref<Label> place(Ref<Label> l, Vec2 bottomLeft) {
        // With the anchor in the corner, the position is the box's bottom left, so the tests can
        // work out their rectangles by plain addition.
        l->setAnchorPoint({0, 0});
        l->setPosition(bottomLeft);
        scene->addChild(l);
        return l;
    }

    std::unique_ptr<HeadlessRenderer> renderer;
};

TEST_F(LabelPixels, JapaneseTextWrapsInsideItsWidthIntoLinesOfTheLineHeight) {
    Ref<Label> l = place(
        Label::createWithTTF("いつもハナタマしてます。ずっとハナタマしてます。", "Bold.otf", 30, {200, 0}),
        {100, 500});
    l->setLineHeight(40);
    ASSERT_EQ(l->getStringNumLines(), 4); // 24 characters, six of 30 points to a 200-point line
    // The height of 0 given at creation lets the box grow with its text: 4 lines of 40 make 160.
    EXPECT_EQ(l->getContentSize(), Size(200, 160));
    step();
    for (int line = 0; line < 4; ++line) {
        const float top = 500 + 160 - 40.0f * static_cast<float>(line);
        EXPECT_GT(ink(Rect(100, top - 40, 200, 40)), 100) << "line " << line;
    }
    EXPECT_EQ(ink(Rect(300, 480, 200, 200)), 0); // nothing right of the box
    EXPECT_EQ(ink(Rect(100, 400, 200, 99)), 0);  // nor below it
}

TEST_F(LabelPixels, AlignmentPlacesTheTextInsideItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // The part of the box that has to hold all of the text's ink.
        Rect inked;
    };
    // A 300 x 300 box at (100, 300); "ab" in 40-point text is far narrower and lower than that.
    for (const Case& c : {Case{TextHAlignment::Left, TextVAlignment::Top, Rect(100, 540, 100, 60)},
                          Case{TextHAlignment::Center, TextVAlignment::Center, Rect(200, 400, 100, 100)},
                          Case{TextHAlignment::Right, TextVAlignment::Bottom, Rect(300, 300, 100, 60)}}) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "/" << int(c.v));
        // The name is not in the map, so the text is drawn in the system face.
        Ref<Label> l =
            place(Label::createWithSystemFont("ab", "unknown.otf", 40, {300, 300}, c.h, c.v), {100, 300});
        step();
        const int all = ink(Rect(100, 300, 300, 300));
        EXPECT_GT(all, 100);
        // Equal counts mean that no ink of the box lies outside the expected part.
        EXPECT_EQ(ink(c.inked), all);
        // The next case counts the same area, so this label must be gone before its frame is
        // drawn.
        l->removeFromParent();
    }
}

TEST_F(LabelPixels, TheTextColourAndTheNodeColourMultiply) {
    Ref<Label> l = place(Label::createWithTTF("■", kRegular, 60), {100, 100});
    // Channel by channel, 255, 255, 0 times 255, 0, 255 leaves 255, 0, 0, so the square has to
    // come out pure red.
    l->setTextColor({255, 255, 0, 255});
    l->setColor({255, 0, 255});
    step();
    // The character is a solid square, so the middle of its box is fully covered and shows the
    // colour without any blending at an edge.
    SDL_Color c = renderer->getPixel(100 + static_cast<int>(l->getContentSize().width / 2),
                                     1135 - (100 + static_cast<int>(l->getContentSize().height / 2)));
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
}

// The rim is drawn in its own colour (a cyan node colour would turn red black), as far out as its width
// and no further, under the glyph, which keeps its tint.
TEST_F(LabelPixels, AnOutlineRimsTheGlyphsInItsColourOutToItsWidth) {
    Ref<Label> l = place(Label::createWithTTF("■", kRegular, 60), {100, 100});
    const Size box = l->getContentSize();
    // Ten points more than the box on every side, which leaves room for a rim of 4 and some empty
    // ground beyond it.
    const Rect around(90, 90, box.width + 20, box.height + 20);
    auto red = [&](const Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
                SDL_Color c = renderer->getPixel(x, 1135 - y);
                // Takes the rim's 200, 0, 0 with a margin for softened edges, and leaves out both
                // the cyan glyph and the black ground.
                n += (c.r > 150 && c.g < 50 && c.b < 50) ? 1 : 0;
            }
        }
        return n;
    };
    l->setColor({0, 255, 255});
    step();
    // Makes sure that nothing counts as red before the outline is set, so the red found later is
    // the rim's.
    EXPECT_EQ(red(around), 0);
    l->setOutline({200, 0, 0, 255}, 4);
    step();
    EXPECT_GT(red(around), 100) << "a rim round the square";
    // Reads the single column at x 94, six points left of the label's corner at 100 and so past a
    // rim of four.
    EXPECT_EQ(red(Rect(100 - 6, 90, 1, box.height + 20)), 0) << "nothing past the rim's width";
    SDL_Color middle = renderer->getPixel(100 + static_cast<int>(box.width / 2),
                                          1135 - (100 + static_cast<int>(box.height / 2)));
    EXPECT_EQ(middle.r, 0) << "the glyph lies on top of the rim, tinted";
    EXPECT_EQ(middle.g, 255);
    // A width of 0 takes the outline away again.
    l->setOutline({200, 0, 0, 255}, 0);
    step();
    EXPECT_EQ(red(around), 0);
}

TEST_F(LabelPixels, FontNamesResolveThroughTheMapAndUnknownOnesFallBackToTheSystemFace) {
    Ref<Label> bold = place(Label::createWithTTF("ハナタマ", "Bold.otf", 40), {50, 700});
    Ref<Label> regular = place(Label::createWithTTF("ハナタマ", "NoSuchFont.otf", 40), {50, 600});
    step();
    const int boldInk = ink(Rect(50, 700, 300, 80));
    const int regularInk = ink(Rect(50, 600, 300, 80));
    // Keeps the comparison below from passing on a regular label that drew next to nothing.
    EXPECT_GT(regularInk, 200);
    EXPECT_GT(boldInk, regularInk * 11 / 10); // the bold face is heavier
    EXPECT_EQ(FontMap::shared().resolve("NoSuchFont.otf"), (FontFace{kRegular, 0}));
    EXPECT_EQ(FontMap::shared().resolve(kBold), (FontFace{kBold, 0})); // a font file by path
}

TEST_F(LabelPixels, ADamagedFaceFallsBackToAnotherFaceOfTheMapAndIsTold) {
    testing_support::TempDir dir;
    const std::string damaged = dir.file("Damaged.otf");
    // The file exists and can be read but holds no font, so the failure comes from opening the
    // face and not from a missing path.
    std::ofstream(damaged, std::ios::binary) << std::string(4096, 'x');
    // The system face is an intact one, which gives the label something to fall back to.
    ASSERT_TRUE(FontMap::shared().loadFromString(R"({"fonts": {"Damaged.otf": [")" + damaged +
                                                     R"(", 0]}, "system": [")" + kRegular + R"(", 0]})",
                                                 "test map"));
    std::vector<LoadFailure> heard;
    LoadFailures::setListener([&](const LoadFailure& f) { heard.push_back(f); });
    place(Label::createWithTTF("ハナタマ", "Damaged.otf", 40), {50, 700});
    step();
    // The listener refers to the local vector and would outlive it, so it is taken off before an
    // assertion can leave the test.
    LoadFailures::setListener({});
    EXPECT_GT(ink(Rect(50, 700, 300, 80)), 200);
    // One report for the damaged face, although the label has four characters and a frame was
    // drawn.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, LoadKind::Font);
    EXPECT_EQ(heard[0].file, damaged);
    // The message also names the face that was used instead.
    EXPECT_NE(heard[0].message.find(kRegular), std::string::npos) << heard[0].message;
}

TEST_F(LabelPixels, TheTextTextureIsMadeAgainOnlyWhenTheTextOrItsStyleChanges) {
    Ref<Label> l = Label::createWithTTF("10", kRegular, 30);
    // Taken after the label was created, so the count of one more below also shows that the
    // texture is made when first asked for and not at creation.
    const std::uint64_t before = Label::getRenderCount();
    Texture* first = l->getTexture();
    ASSERT_NE(first, nullptr);
    // Setting the same text again, a text colour or an opacity must leave the texture alone, since
    // none of them changes the coverage.
    l->setString("10");
    l->setTextColor({255, 0, 0, 255});
    l->setOpacity(100);
    EXPECT_EQ(l->getTexture(), first);
    EXPECT_EQ(Label::getRenderCount(), before + 1);
    l->setString("11");
    Texture* second = l->getTexture();
    EXPECT_NE(second, first);
    l->setFontSize(31);
    EXPECT_NE(l->getTexture(), second);
    // Three renderings in all: the first text, the changed text and the changed font size.
    EXPECT_EQ(Label::getRenderCount(), before + 3);
}

TEST_F(LabelPixels, ABoxLaysTheTextWhereItsAlignmentSaysAndCutsWhatCrossesItsEdges) {
    // The text in its own size beside the same text in other boxes: every pixel of a box is the pixel
    // of the text under it (none past its ends), and the whole canvas stays white under the coverage.
    Ref<Label> whole = Label::createWithTTF("8W.8", kRegular, 40);
    const Texture* full = whole->getTexture();
    ASSERT_NE(full, nullptr);
    const int w = full->getPixelsWide(), h = full->getPixelsHigh();
    struct Case {
        const char* name;
        TextHAlignment hAlign;
        TextVAlignment vAlign;
        int boxW, boxH;
        // In the second case the box is 30 wider and right-aligned, so the text starts at box x 30
        // and box x 0 lies at text x -30. It is also 22 lower and bottom-aligned, so its first row
        // is text row 22. Centring halves both differences: 20 wider gives -10, and 44 lower gives
        // 22.
        int dx, dy; // where the box's first pixel lies in the whole text
    };
    // Cuts deep enough to reach the digits' ink.
    for (const Case& c : {Case{"bottom cut", TextHAlignment::Left, TextVAlignment::Top, w, h - 22, 0, 0},
                          Case{"top cut, moved right", TextHAlignment::Right, TextVAlignment::Bottom, w + 30,
                               h - 22, -30, 22},
                          Case{"both cut, centred", TextHAlignment::Center, TextVAlignment::Center, w + 20,
                               h - 44, -10, 22}}) {
        SCOPED_TRACE(c.name);
        Ref<Label> boxed = Label::createWithTTF("8W.8", kRegular, 40,
                                                Size(static_cast<float>(c.boxW), static_cast<float>(c.boxH)),
                                                c.hAlign, c.vAlign);
        // Each box is at least as wide as the text, so nothing wraps and only the height is cut.
        ASSERT_EQ(boxed->getStringNumLines(), 1);
        const Texture* cut = boxed->getTexture();
        ASSERT_NE(cut, nullptr);
        ASSERT_EQ(cut->getPixelsWide(), c.boxW);
        ASSERT_EQ(cut->getPixelsHigh(), c.boxH);
        int differing = 0, notWhite = 0, inked = 0;
        for (int y = 0; y < c.boxH; ++y) {
            for (int x = 0; x < c.boxW; ++x) {
                const SDL_Color got = readPixel(cut->getSurface(), x, y);
                // The shifted position can fall outside the text, as at x -30, and the comparison
                // relies on such a read giving an alpha of 0.
                const SDL_Color want = readPixel(full->getSurface(), x + c.dx, y + c.dy);
                // Alpha alone carries the shape of the glyphs; the colour is checked on its own in
                // the next line.
                differing += got.a != want.a ? 1 : 0;
                // The three channels combined bit by bit give 255 only if each of them is 255, and
                // fully transparent pixels are checked too.
                notWhite += (got.r & got.g & got.b) != 255 ? 1 : 0;
                inked += got.a > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(notWhite, 0);
        // Two empty textures would also match, so some ink has to be there.
        EXPECT_GT(inked, 200);
    }
}

TEST_F(LabelPixels, LineHeightAndKerningShapeTheContentSize) {
    Ref<Label> l = Label::createWithTTF("ab\ncd\nef", kRegular, 30);
    const Size plain = l->getContentSize();
    l->setLineHeight(55);
    // Three lines of 55 each.
    EXPECT_EQ(l->getContentSize().height, 165);
    l->setAdditionalKerning(4);
    // Each line has two characters and so one gap between them, which widens the text by 4 and not
    // by 8.
    EXPECT_EQ(l->getContentSize().width, plain.width + 4);
    l->setDimensions(300, 100);
    // A fixed box takes over from the measured size, whatever the line height and kerning add up
    // to.
    EXPECT_EQ(l->getContentSize(), Size(300, 100));
}

// A strip of four 10 x 12 cells for '.', '/', '0' and '1': white, grey, red, green.
Ref<Texture> digitStrip() {
    SurfacePtr s = createRgbaSurface(40, 12);
    const SDL_Color colors[4] = {
        {255, 255, 255, 255}, {128, 128, 128, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}};
    for (int cell = 0; cell < 4; ++cell) {
        SDL_Rect r{cell * 10, 0, 10, 12};
        SDL_FillRect(s.get(), &r,
                     SDL_MapRGBA(s->format, colors[cell].r, colors[cell].g, colors[cell].b, 255));
    }
    Ref<Texture> t = Texture::createWithSurface(std::move(s));
    // Without smoothing, a cell's colour does not run into its neighbour's when drawn.
    t->setSmoothScaling(false);
    return t;
}

TEST_F(LabelPixels, ACharacterMapShowsEachCharacterFromItsCell) {
    // Cells are counted from the first character, '.', so '/' is cell 1, '0' is cell 2 and '1' is
    // cell 3.
    Ref<Label> l = place(Label::createWithCharMap(digitStrip(), 10, 12, '.'), {100, 100});
    l->setString("10.x/");
    // Five characters of 10 points each; the 'x' has no cell but still takes up its width.
    EXPECT_EQ(l->getContentSize(), Size(50, 12));
    step();
    auto colorAt = [&](int cell) {
        // Reads near the middle of a 10 x 12 cell, 5 points in and 6 up from the label's corner;
        // cell 0 is read at x 105.
        SDL_Color c = renderer->getPixel(100 + cell * 10 + 5, 1135 - 106);
        return std::vector<int>{c.r, c.g, c.b};
    };
    using RGB = std::vector<int>;
    EXPECT_EQ(colorAt(0), (RGB{0, 255, 0}));                           // '1'
    EXPECT_EQ(colorAt(1), (RGB{255, 0, 0}));                           // '0'
    EXPECT_EQ(colorAt(2), (RGB{255, 255, 255}));                       // '.'
    EXPECT_EQ(colorAt(3), (RGB{0, 0, 0}));                             // no cell for 'x': left empty
    EXPECT_EQ(colorAt(4), (RGB{128, 128, 128}));                       // '/'
    EXPECT_FALSE(Label::createWithCharMap(digitStrip(), 50, 12, '.')); // a cell larger than the strip
    EXPECT_FALSE(Label::createWithCharMap("no_such_strip.png", 10, 12, '.'));
}

TEST(FontMapFile, RejectsMalformedMapsNamingTheEntry) {
    struct Case {
        std::string json;
        // A piece of text the error must contain, so that a reader of the message can find the
        // faulty entry.
        std::string mentions;
    };
    for (const Case& c :
         {Case{"{", "offset"}, Case{"[]", "not an object"},
          Case{R"({"fonts": {"A.otf": "/x.ttc"}})", "\"A.otf\""},
          Case{R"({"fonts": {"A.otf": ["/x.ttc", -1]}})", "\"A.otf\""}, Case{R"({"fonts": []})", "\"fonts\""},
          Case{R"({"system": [1, 0]})", "\"system\""}}) {
        // A map of its own for each case, so neither the shared map nor an earlier case has a say
        // in the result.
        FontMap map;
        std::string error;
        EXPECT_FALSE(map.loadFromString(c.json, "broken.json", &error)) << c.json;
        // The name passed in only labels the message; the JSON comes from the string and no such
        // file is opened.
        EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(FontMapFile, TheShippedMapResolvesTheGameFontsToInstalledFaces) {
    FontMap map;
    std::string error;
    // SOURCE_ROOT has to be defined by the build, so the test finds the shipped file whatever
    // directory it is run from.
    const auto shipped = std::filesystem::path(SOURCE_ROOT) / "assets/fonts/fontmap.json";
    ASSERT_TRUE(map.loadFromFile(shipped.string(), &error)) << error;
    for (const char* name :
         {"A-OTF-ShinMGoPr6N-Medium.otf", "FOT-RodinPro-EB_0.otf", "FOT-RodinPro-M_0.otf"}) {
        FontFace face = map.resolve(name);
        // Looks at the real file system, so the machine that runs the test needs the mapped fonts
        // installed.
        EXPECT_TRUE(std::filesystem::exists(face.path)) << name << " -> " << face.path;
    }
    // An existing file alone could be the fallback face, so this also pins the heavy game font to
    // the bold one.
    EXPECT_EQ(map.resolve("FOT-RodinPro-EB_0.otf").path, kBold);
}

} // namespace
