/*
 * Checks how plist sprite sheets become named frames, first through parseSpriteSheet on text in
 * memory and then through SpriteFrameCache and TextureCache on files in a temporary folder. Two
 * string builders put together the XML. The file tests write a sheet and its picture, load them by
 * name, and look at the cached frames, the texture's pixels or the drawn screen. The tables of
 * broken sheets ask for an error text that names the culprit and for no frame kept, even from a
 * sheet that is partly good.
 */
#include "PictureFolder.h"
#include "RenderFixture.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheetReader.h"
#include "engine/render/TextureCache.h"

#include <SDL2/SDL_image.h>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace render_test;

namespace {

// Wraps frame entries, as built by frame(), in a complete plist. With no metadata given the
// metadata dict is present but empty, so the sheet names no texture.
std::string sheet(const std::string& frames, const std::string& metadata = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>frames</key><dict>)" +
           frames + R"(</dict>
  <key>metadata</key><dict>)" +
           metadata + R"(</dict>
</dict></plist>)";
}

std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// a.png carries the one set of key names, b.png the other set with spaces inside the rectangle,
// and c.png only its rectangle.
TEST(SpriteSheetReader, ReadsRectanglesRotationOffsetsAndSourceSizesInBothKeyStyles) {
    SheetParseResult r = parseSpriteSheet(
        sheet(frame("a.png",
                    "<key>frame</key><string>{{2,4},{10,20}}</string><key>offset</key><string>{1,-2}</string>"
                    "<key>rotated</key><true/><key>sourceSize</key><string>{14,26}</string>") +
                  frame("b.png",
                        "<key>textureRect</key><string>{ {30, 0}, {5, 6} }</string>"
                        "<key>textureRotated</key><false/><key>spriteOffset</key><string>{0.5,0}</string>"
                        "<key>spriteSourceSize</key><string>{5,6}</string>") +
                  frame("c.png", "<key>frame</key><string>{{0,40},{8,8}}</string>"),
              "<key>textureFileName</key><string>sheet.png</string>"),
        "Test.plist");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.textureFileName, "sheet.png");
    const SheetFrame& a = r.frames[0];
    EXPECT_EQ(a.name, "a.png");
    EXPECT_EQ(a.rect, Rect(2, 4, 10, 20));
    EXPECT_TRUE(a.rotated);
    EXPECT_EQ(a.offset, Vec2(1, -2));
    EXPECT_EQ(a.sourceSize, Size(14, 26));
    EXPECT_EQ(r.frames[1].rect, Rect(30, 0, 5, 6));
    EXPECT_FALSE(r.frames[1].rotated);
    EXPECT_EQ(r.frames[1].offset, Vec2(0.5f, 0));
    // Without offset and source size the frame is untrimmed.
    EXPECT_EQ(r.frames[2].offset, Vec2(0, 0));
    // The source size falls back to the rectangle's own size, 8 x 8 from {{0,40},{8,8}}.
    EXPECT_EQ(r.frames[2].sourceSize, Size(8, 8));
}

// Each broken text must give an error, an empty frame list and a message holding every listed
// fragment. The fragments are only parts of the message, so the wording around them can change.
TEST(SpriteSheetReader, RejectsBrokenSheetsNamingTheFileAndTheFrame) {
    struct Case {
        const char* what;
        std::string xml;
        std::vector<std::string> mentions;
    };
    // A valid frame placed beside a bad one: the parser must return neither, not the half that
    // could be read.
    const std::string good = frame("ok.png", "<key>frame</key><string>{{0,0},{1,1}}</string>");
    const std::vector<Case> cases = {
        {"not XML", "<plist><dict><key>frames</key>", {"Broken.plist", "line"}},
        {"no frames",
         "<plist><dict><key>metadata</key><dict/></dict></plist>",
         {"Broken.plist", "\"frames\""}},
        {"top is an array", "<plist><array/></plist>", {"Broken.plist", "array"}},
        {"rect short of a number",
         sheet(good + frame("bad.png", "<key>frame</key><string>{{0,0},{10}}</string>")),
         {"Broken.plist", "\"bad.png\"", "{{x,y},{w,h}}"}},
        {"rect with letters",
         sheet(frame("bad.png", "<key>frame</key><string>{{a,0},{1,1}}</string>")),
         {"\"bad.png\""}},
        {"negative size",
         sheet(frame("neg.png", "<key>frame</key><string>{{0,0},{-1,1}}</string>")),
         {"\"neg.png\"", ">= 0"}},
        {"no rect", sheet(frame("empty.png", "<key>rotated</key><false/>")), {"\"empty.png\"", "\"frame\""}},
        {"rotated not a bool",
         sheet(frame("r.png",
                     "<key>frame</key><string>{{0,0},{1,1}}</string><key>rotated</key><string>yes</string>")),
         {"\"r.png\"", "<true/>"}},
        {"malformed offset",
         sheet(frame("o.png",
                     "<key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key><string>{1}</string>")),
         {"\"o.png\"", "{x,y}"}},
        {"frame not a dict", sheet("<key>s.png</key><string>x</string>"), {"\"s.png\"", "<dict>"}},
        {"key without value", "<plist><dict><key>frames</key></dict></plist>", {"Broken.plist", "no value"}},
        {"empty key outside a dict", "<key/>", {"Broken.plist: line 1: <key> outside a <dict>"}},
        {"key in an array, text after it",
         "<plist><array><key>frames</key>more<dict/></array></plist>",
         {"line 1: <key> outside a <dict>"}},
        {"key at the top after a dict", "<plist><dict/>\n<key/></plist>", {"line 2: <key> outside a <dict>"}},
        {"value in a key", "<plist><dict><key><string>x</string></key></dict></plist>", {"without a <key>"}},
        {"value in a scalar", "<plist><string><dict/></string></plist>", {"holds no values"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetParseResult r = parseSpriteSheet(c.xml, "Broken.plist");
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.frames.empty());
        for (const std::string& m : c.mentions) {
            EXPECT_NE(r.error.find(m), std::string::npos) << r.error << " lacks " << m;
        }
    }
}

using SheetFiles = PictureFolder;

TEST_F(SheetFiles, ASheetFillsTheCacheFromTheTextureBesideIt) {
    writePng("sub/Enemy_1.png", 64, 32, kGreen);
    write("sub/Enemy_1.plist",
          sheet(frame("enemy_1_0.png", "<key>frame</key><string>{{0,0},{30,30}}</string>"
                                       "<key>sourceSize</key><string>{40,40}</string>")));
    SheetLoadResult r = SpriteFrameCache::shared().addSpriteFramesWithFile("Enemy_1.plist", "Enemy_1.png");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.frameCount, 1u);
    Ref<Sprite> s = Sprite::createWithSpriteFrameName("enemy_1_0.png");
    ASSERT_TRUE(s);
    // The content size is the untrimmed source size, 40 x 40, not the 30 x 30 cut from the
    // texture.
    EXPECT_EQ(s->getContentSize(), Size(40, 40));
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 64);
    s->setPosition(320, 568);
    scene->addChild(s);
    step();
    // With no offset the 30 x 30 frame lies in the middle of the 40 x 40 sprite, so the sprite's
    // position falls on a green texel.
    EXPECT_EQ(at(320, 568), kGreen);
}

TEST_F(SheetFiles, TheMetadataNamesTheTextureWhenTheCallerDoesNot) {
    writePng("pictures.png", 16, 16, kRed);
    write("a.plist", sheet(frame("f.png", "<key>frame</key><string>{{0,0},{16,16}}</string>"),
                           "<key>textureFileName</key><string>pictures.png</string>"));
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("a.plist").ok());
    EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("f.png"));
}

TEST_F(SheetFiles, ABrokenSheetOrTextureAddsNoFrameAndSaysWhy) {
    struct Case {
        const char* what;
        std::string plist;
        std::string texture;
        std::vector<std::string> mentions;
    };
    writePng("small.png", 16, 16, kRed);
    // Fills the 16 x 16 texture to its last texel, so it is valid; paired with a bad frame it must
    // still not reach the cache.
    const std::string inside = frame("in.png", "<key>frame</key><string>{{0,0},{16,16}}</string>");
    // out.png runs from 10 to 18 across a texture 16 wide. turned.png is too large either way: 20
    // high as written, 20 wide once turned. An empty plist text means a sheet that is not on disk.
    const std::vector<Case> cases = {
        {"missing sheet", "", "small.png", {"Missing.plist", "not found"}},
        {"frame outside the texture",
         sheet(inside + frame("out.png", "<key>frame</key><string>{{10,0},{8,8}}</string>")),
         "small.png",
         {"Missing.plist", "\"out.png\"", "16x16"}},
        {"rotated frame outside the texture",
         sheet(
             frame("turned.png", "<key>frame</key><string>{{0,0},{8,20}}</string><key>rotated</key><true/>")),
         "small.png",
         {"\"turned.png\""}},
        {"missing texture", sheet(inside), "nothing.png", {"Missing.plist", "nothing.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's sheet, so a case with no text finds no file whatever its
        // place in the table.
        std::filesystem::remove(dir_ / "Missing.plist");
        if (!c.plist.empty()) {
            write("Missing.plist", c.plist);
        }
        SheetLoadResult r = SpriteFrameCache::shared().addSpriteFramesWithFile("Missing.plist", c.texture);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrameCount(), 0u);
        for (const std::string& m : c.mentions) {
            EXPECT_NE(r.error.find(m), std::string::npos) << r.error << " lacks " << m;
        }
    }
}

// Covers three outcomes for a sheet's picture: whole, it reads back texel for texel; cut short
// after its header, it still loads with the right size but fully transparent; not a picture at
// all, it makes the sheet fail. The damage to a cut body thus shows in the pixels and not in the
// load result.
TEST_F(SheetFiles, ASheetsPictureDecodedMeanwhileIsThePictureOrTransparentWhenItsBodyIsBroken) {
    // A picture of many colours, so that any reordering or shift of its pixels shows.
    SurfacePtr many = createRgbaSurface(48, 20);
    for (int y = 0; y < many->h; ++y) {
        for (int x = 0; x < many->w; ++x) {
            // Red tells the column and green the row: the largest values, 47 * 5 = 235 and 19 * 12
            // = 228, fit a byte, so no two pixels are alike. Alpha runs from 255 down to 208,
            // never 0, so no pixel could pass for a transparent one.
            const Uint32 c = SDL_MapRGBA(many->format, static_cast<Uint8>(x * 5), static_cast<Uint8>(y * 12),
                                         static_cast<Uint8>(x ^ y), static_cast<Uint8>(255 - x));
            SDL_memcpy(static_cast<Uint8*>(many->pixels) + y * many->pitch + x * 4, &c, 4);
        }
    }
    ASSERT_EQ(IMG_SavePNG(many.get(), (dir_ / "whole.png").c_str()), 0);
    {
        // The block closes both streams, so cut.png is fully written before it is loaded. A PNG
        // signature is 8 bytes and its header chunk 25, so 64 bytes keep the picture's size and 31
        // bytes of what follows.
        std::ifstream in(dir_ / "whole.png", std::ios::binary);
        std::string head(64, '\0'); // the signature, the header chunk and a little of the data
        in.read(head.data(), 64);
        std::ofstream(dir_ / "cut.png", std::ios::binary) << head;
    }
    write("text.png", "this is not a picture");
    const std::string xml = sheet(frame("f.png", "<key>frame</key><string>{{0,0},{16,16}}</string>"));
    write("sheet.plist", xml);
    struct Case {
        const char* texture;
        bool loads;
        bool transparent; // else every pixel as the file has it
    };
    for (const Case& c :
         {Case{"whole.png", true, false}, Case{"cut.png", true, true}, Case{"text.png", false, false}}) {
        SCOPED_TRACE(c.texture);
        // Each round loads the same sheet and frame name, so without clearing both caches a round
        // could be answered from the one before.
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        SheetLoadResult r = SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist", c.texture);
        ASSERT_EQ(r.ok(), c.loads) << r.error;
        if (!c.loads) {
            EXPECT_NE(r.error.find("text.png"), std::string::npos) << r.error;
            continue;
        }
        const Texture* t = SpriteFrameCache::shared().getSpriteFrameByName("f.png")->getTexture();
        ASSERT_EQ(t->getPixelsWide(), 48);
        ASSERT_EQ(t->getPixelsHigh(), 20);
        int differing = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 48; ++x) {
                // The test waits for nothing before this, so getSurface itself must hand over the
                // finished pixels.
                const SDL_Color got = readPixel(t->getSurface(), x, y);
                const SDL_Color want = c.transparent ? SDL_Color{0, 0, 0, 0} : readPixel(many.get(), x, y);
                differing +=
                    (got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(SheetFiles, ALaterSheetReplacesAFrameOfTheSameName) {
    Ref<Texture> red = solidTexture(8, 8, kRed), blue = solidTexture(8, 8, kBlue);
    const std::string xml = sheet(frame("same.png", "<key>frame</key><string>{{0,0},{8,8}}</string>"));
    // The texture is handed over directly, so no picture file is read; both sheets hold the same
    // text, and only the texture tells them apart.
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithData(xml, "first", red).ok());
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithData(xml, "second", blue).ok());
    EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrameByName("same.png")->getTexture(), blue.get());
}

TEST_F(SheetFiles, PicturesLoadOnceAndMissingOnesGiveNoSprite) {
    writePng("one.png", 4, 4, kRed);
    Ref<Texture> a = TextureCache::shared().addImage("one.png");
    ASSERT_TRUE(a);
    // The full path and the bare name must lead to one cache entry, so the same object comes back.
    EXPECT_EQ(TextureCache::shared().addImage((dir_ / "one.png").string()).get(), a.get());
    EXPECT_FALSE(Sprite::create("none.png"));
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("none.png"));
    Ref<Sprite> s = Sprite::create("one.png");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->setTexture("none.png")); // a failed replacement leaves the picture
    EXPECT_EQ(s->getTexture(), a.get());
}

} // namespace
