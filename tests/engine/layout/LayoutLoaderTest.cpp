/*
 * Builds node trees from layout JSON through LayoutLoader and checks the resulting nodes, their
 * defaults and the error text when a picture or file is unusable. The fixture registers in-memory
 * textures and one sprite frame in the shared caches, so layouts can name pictures without files
 * on disk. Two tests instead write files to a temporary directory and point the shared search
 * paths at it, which they must put back before ending. A failed load is expected to return a null
 * root and to describe the reason in the error string.
 */
#include "engine/layout/LayoutLoader.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The pictures are never compared by content, only by size, so an untouched surface of the wanted
// width and height is enough.
Ref<Texture> blankTexture(int w, int h) {
    return Texture::createWithSurface(createRgbaSurface(w, h));
}

/// Pictures the layouts name: two files and one sheet frame, all made in memory.
class LayoutLoaderTest : public testing_support::EngineFixture {
protected:
    // The base fixture is set up before the caches are filled, and TearDown undoes this in the
    // opposite order.
    void SetUp() override {
        EngineFixture::SetUp();
        TextureCache::shared().addTexture("button.png", blankTexture(120, 60));
        TextureCache::shared().addTexture("frame.png", blankTexture(300, 200));
        // The frame covers only 40x30 of a 64x32 texture, so a node that wrongly took the size of
        // the whole texture would be noticed.
        SpriteFrameCache::shared().addSpriteFrame(
            SpriteFrame::create(blankTexture(64, 32), Rect(0, 0, 40, 30)), "icon_zp.png");
    }
    // The caches are shared by the whole process, so each name added in SetUp has to be removed
    // here or it would still resolve in later tests.
    void TearDown() override {
        TextureCache::shared().removeTextureForKey("button.png");
        TextureCache::shared().removeTextureForKey("frame.png");
        SpriteFrameCache::shared().removeSpriteFrameByName("icon_zp.png");
        EngineFixture::TearDown();
    }
    // Wraps a root node in the header the loader expects, so the tests spell out only the node
    // itself. The argument is pasted in as raw JSON and is not escaped.
    static std::string document(const std::string& root) {
        return R"({"format": "layout", "version": 1, "root": )" + root + "}";
    }
};

// Mixes explicit values with omitted keys on purpose: BackButton leaves out pressZoom, and Strip
// leaves out anchor, innerSize and bounce, so the test can check the defaults beside the given
// values. BodySizeButton lies below a scroll view and an image to exercise the deep lookup.
const char* const kShop = R"({
  "name": "ShopRoot", "type": "node", "size": [640, 1136],
  "children": [
    {"name": "Point", "type": "text", "position": [320, 1000], "text": "100", "fontSize": 40, "color": [250, 250, 250]},
    {"name": "BackButton", "type": "button", "position": [80, 60], "normal": "button.png", "title": "Back"},
    {"name": "Badge", "type": "image", "picture": "icon_zp.png", "position": [5, 6], "visible": false},
    {"name": "Scroll", "type": "scrollview", "position": [20, 200], "anchor": [0, 0], "size": [600, 500],
     "direction": "vertical", "bounce": false, "innerSize": [600, 1400],
     "children": [
       {"name": "BodySizeFrame", "type": "image", "picture": "frame.png", "position": [300, 1250],
        "children": [
          {"name": "BodySizeButton", "type": "button", "normal": "button.png", "position": [150, 100], "pressZoom": false,
           "children": [{"name": "Text_Level", "type": "text", "text": "LV.1"},
                        {"name": "Text_Score", "type": "text", "text": "10"}]}]}]},
    {"name": "Strip", "type": "scrollview", "size": [300, 100], "direction": "horizontal"},
    {"name": "Top", "type": "sprite", "picture": "frame.png", "zOrder": 5},
    {"name": "Under", "type": "sprite", "picture": "frame.png", "zOrder": -2, "tag": 42}
  ]})";

TEST_F(LayoutLoaderTest, ALayoutBuildsNamedNodesOfTheSixKindsFoundDirectlyAndAtAnyDepth) {
    std::string error;
    Ref<Node> root = LayoutLoader::loadFromString(document(kShop), "ShopLayer.csb", &error);
    // A null root would crash the checks below, so the test stops here and prints the loader's
    // message.
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->getName(), "ShopRoot");
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0)); // plain nodes default to their corner
    EXPECT_EQ(root->getContentSize(), Size(640, 1136));

    auto* point = root->getChildByName<Text>("Point");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getString(), "100");
    EXPECT_EQ(point->getFontSize(), 40);
    // The JSON gives three components; the alpha of 255 is filled in.
    EXPECT_EQ(point->getTextColor(), (Color4B{250, 250, 250, 255}));
    // The layout's color goes to the letters alone: the node's own tint stays white, so the text
    // is not coloured twice.
    EXPECT_EQ(point->getColor(), Color3B::white());
    EXPECT_EQ(point->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* back = root->getChildByName<Button>("BackButton");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getContentSize(), Size(120, 60)); // the picture's
    EXPECT_TRUE(back->isPressZoomEnabled());
    EXPECT_TRUE(back->isTouchEnabled());
    EXPECT_EQ(back->getTitleText(), "Back");

    auto* badge = root->getChildByName<ImageView>("Badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->getContentSize(), Size(40, 30)); // a sheet frame before a file of that name
    EXPECT_FALSE(badge->isVisible());

    auto* scroll = root->getChildByName<ScrollView>("Scroll");
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->getViewSize(), Size(600, 500));
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(600, 1400));
    EXPECT_FALSE(scroll->isBounceEnabled());
    // The offset is view height minus inner height, 500 - 1400 = -900, which lines up the top
    // edges of the content and the view.
    EXPECT_EQ(scroll->getContentOffset(), Vec2(0, -900)); // a vertical list opens at its top
    // The scroll view's children are its container's; named lookups go through it.
    EXPECT_EQ(scroll->getChildByName("BodySizeFrame"), nullptr);
    EXPECT_TRUE(scroll->getContainer()->getChildByName<ImageView>("BodySizeFrame"));
    // getChildByName looks at direct children only, while findDescendantByName goes down through
    // the scroll view's container and the image to reach the button.
    EXPECT_EQ(root->getChildByName("BodySizeButton"), nullptr);
    auto* buy = dynamic_cast<Button*>(root->findDescendantByName("BodySizeButton"));
    ASSERT_TRUE(buy);
    EXPECT_FALSE(buy->isPressZoomEnabled());
    EXPECT_TRUE(buy->getChildByName<Text>("Text_Level"));
    EXPECT_EQ(buy->getChildByName<Text>("Text_Score")->getString(), "10");

    // Siblings sit in z-order, then in file order.
    std::vector<std::string> order;
    // Under has z-order -2 and Top has 5; the five siblings between them have none in the JSON and
    // keep the order in which they are written.
    for (const Ref<Node>& child : root->getChildren()) {
        order.push_back(child->getName());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"Under", "Point", "BackButton", "Badge", "Scroll", "Strip", "Top"}));

    auto* strip = root->getChildByName<ScrollView>("Strip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Without an innerSize the container takes the size of the view, so there is nothing to scroll
    // and the offset stays at zero.
    EXPECT_EQ(strip->getInnerContainerSize(), Size(300, 100));
    EXPECT_EQ(strip->getDirection(), ScrollDirection::Horizontal);
    EXPECT_TRUE(strip->isBounceEnabled());
    EXPECT_EQ(strip->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(root->getChildByTag(42), root->getChildByName("Under"));
}

// The three cases cover a sprite's picture, a button's optional disabled picture although its
// normal one exists, and a picture on a nested child, where the error has to name the child and
// not the root.
TEST_F(LayoutLoaderTest, MissingPicturesRejectTheLayoutNamingTheNode) {
    struct Case {
        std::string node;
        std::string message;
    };
    for (const Case& c :
         {Case{R"({"name": "zorp_image", "type": "sprite", "picture": "nope.png"})",
               "layout Broken.csb: node \"zorp_image\": picture \"nope.png\" is neither a sprite "
               "frame nor a file in the search paths; add the file or load its sheet first"},
          Case{R"({"name": "Retry", "type": "button", "normal": "button.png", "disabled": "gone.png"})",
               "node \"Retry\": picture \"gone.png\""},
          Case{R"({"name": "Root", "type": "node", "children": [
                                   {"name": "NewImage", "type": "image", "picture": "missing.png"}]})",
               "node \"NewImage\": picture \"missing.png\""}}) {
        std::string error;
        EXPECT_FALSE(LayoutLoader::loadFromString(document(c.node), "Broken.csb", &error));
        // The first case spells out the full message with its remedy; the others look only for the
        // part that names the node and the picture.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(LayoutLoaderTest, APictureThatExistsButCannotBeDecodedIsReportedAsSuchWithTheReason) {
    struct Case {
        const char* file;
        std::string bytes;
    };
    // The truncated case passes its length of 16 explicitly, because the bytes contain NULs at
    // which a plain conversion would stop: 8 bytes of PNG signature, 4 of length and 4 of chunk
    // name.
    const Case cases[] = {
        {"text.png", "this is not a picture"},
        {"empty.png", ""},
        {"truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    testing_support::TempDir dir;
    // Search paths are process-wide state, so the old list is kept and set again after the loop.
    // The checks in the loop are EXPECTs, which do not return early and so cannot skip that.
    const std::vector<std::string> saved = FileUtils::shared().getSearchPaths();
    FileUtils::shared().setSearchPaths({dir.path().string()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the loader opens the file.
        std::ofstream(dir.file(c.file), std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(LayoutLoader::loadFromString(
            document(std::string(R"({"name": "Bad", "type": "sprite", "picture": ")") + c.file + "\"}"),
            "Broken.csb", &error));
        // Finding the text at position 0 with rfind means the message starts with it; the full
        // path is expected here, not the bare name from the JSON.
        EXPECT_EQ(error.rfind("layout Broken.csb: node \"Bad\": picture " + dir.file(c.file) +
                                  ": cannot be decoded (",
                              0),
                  0u)
            << error;
        // "neither" belongs to the message for a picture that was not found, which would mislead
        // here because the file does exist.
        EXPECT_EQ(error.find("neither"), std::string::npos) << error;
        // The decoder's reason is in the parentheses.
        const std::size_t open = error.find("cannot be decoded (");
        // The searched phrase is 19 characters long, so a closing parenthesis beyond open + 20
        // means that the reason has at least two characters.
        EXPECT_GT(error.find(')', open), open + 20) << error;
    }
    FileUtils::shared().setSearchPaths(saved);
}

TEST_F(LayoutLoaderTest, FilesAreFoundThroughTheSearchPathsAndAMissingOneIsNamed) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("Dialog.csb")) << document(R"({"name": "DialogRoot", "type": "node", "children": [
        {"name": "ContentText", "type": "text", "text": "hello"}]})");
    const std::vector<std::string> saved = FileUtils::shared().getSearchPaths();
    FileUtils::shared().setSearchPaths({dir.path().string()});
    std::string error;
    Ref<Node> root = LayoutLoader::load("Dialog.csb", &error);
    Ref<Node> missing = LayoutLoader::load("Nowhere.csb", &error);
    // The paths are restored before the first ASSERT, since a failing ASSERT leaves the function
    // at once and would leak the temporary directory into later tests.
    FileUtils::shared().setSearchPaths(saved);

    ASSERT_TRUE(root);
    EXPECT_EQ(root->getChildByName<Text>("ContentText")->getString(), "hello");
    EXPECT_FALSE(missing);
    // Both loads share one error string; the successful first load leaves nothing in it that would
    // show up in this exact comparison.
    EXPECT_EQ(error,
              "layout Nowhere.csb: not found in the search paths; check the name and the search paths");
}

} // namespace
