#include "PictureFolder.h"
#include "engine/render/Sprite.h"

#include <cmath>

using namespace engine;
using namespace render_test;

namespace {

// 4 x 2 texels: the left half red, the right half blue, so a picture read back wrong shows.
Ref<Texture> halves() {
    return makeTexture(4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
}

constexpr std::size_t kHalvesBytes = 4 * 2 * 4;

class PictureMemory : public PictureFolder {
protected:
    /// World.png from the file, zoomed 20 times in the middle of the screen, after a frame.
    Ref<Sprite> showWorld() {
        Ref<Sprite> s = Sprite::create("World.png");
        if (s) {
            placeWorld(*s);
            step();
        }
        return s;
    }
    void placeWorld(Sprite& s) {
        s.setPosition(320, 568);
        s.setScale(20);
        scene->addChild(&s);
    }
    void expectHalvesShown() {
        EXPECT_EQ(at(300, 568), kRed);
        EXPECT_EQ(at(340, 568), kBlue);
    }
};

TEST_F(PictureMemory, APictureFromAFileKeepsOnlyTheRenderersCopyAndStillShowsEachTexelZoomedIn) {
    writePng("World.png", *halves());
    Ref<Sprite> s = showWorld();
    ASSERT_TRUE(s);
    expectHalvesShown();
    EXPECT_EQ(s->getTexture()->residentBytes(), kHalvesBytes);

    // A texel wider than the screen is filled from the pixels, which come back from the file.
    s->setScale(1000);
    step();
    EXPECT_EQ(at(10, 568), kRed);
    EXPECT_EQ(at(630, 568), kBlue);
}

TEST_F(PictureMemory, AReleasedWorldComesBackWhenItReturns) {
    writePng("World.png", *halves());
    Ref<Sprite> first = showWorld();
    ASSERT_TRUE(first);
    // Not held here: a hold of our own would keep it in use.
    Texture* world = TextureCache::shared().getTextureForKey("World.png").get();
    ASSERT_TRUE(world);
    EXPECT_GT(world->residentBytes(), 0u);

    first->removeFromParent();
    first.reset();
    step();
    EXPECT_EQ(world->residentBytes(), 0u) << "a world no node shows holds no pixels";
    EXPECT_EQ(TextureCache::shared().residentBytes(), 0u);

    Ref<Sprite> again = showWorld();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getTexture(), world) << "the cache hands out the same picture";
    expectHalvesShown();
    EXPECT_EQ(world->residentBytes(), kHalvesBytes);
}

TEST_F(PictureMemory, WhileNoRendererDrawsAShownPictureKeepsNoPixelsAndShowsThemWhenOneDrawsAgain) {
    writePng("World.png", *halves());
    writePng("Sheet.png", *halves());
    write("Broken.png", "this is not a picture");
    struct PassingOnToNone : FrameRenderer {
        void renderFrame(const std::vector<SceneLayerToDraw>&) override {}
        bool drawsFrames() const override { return false; }
    } passingOnToNone;
    const std::vector<FrameRenderer*> undrawnFrames = {nullptr, &passingOnToNone};
    for (FrameRenderer* undrawn : undrawnFrames) {
        SCOPED_TRACE(undrawn ? "a renderer passing frames on to none" : "no renderer");
        scene->removeAllChildren();
        TextureCache::shared().removeAllTextures();
        controller().setRenderer(undrawn);
        step(); // from here on, no frame is drawn
        Ref<Sprite> world = Sprite::create("World.png");
        ASSERT_TRUE(world);
        placeWorld(*world);
        // A sheet decodes on a worker; its pixels go after the first frame that finds them decoded.
        Ref<Texture> sheet = TextureCache::shared().addImageDecodingInBackground("Sheet.png");
        ASSERT_TRUE(sheet);
        EXPECT_FALSE(TextureCache::shared().addImage("Broken.png"))
            << "a damaged file still fails when asked for";
        EXPECT_TRUE(world->getTexture()->isOpaque());
        EXPECT_EQ(world->getTexture()->residentBytes(), 0u)
            << "nothing uploads it, so it holds nothing, its opacity looked at before its pixels went";
        EXPECT_EQ(readPixel(sheet->getSurface(), 3, 1), kBlue);
        step();
        EXPECT_EQ(TextureCache::shared().residentBytes(), 0u);

        controller().setRenderer(renderer.get());
        step();
        expectHalvesShown();
        EXPECT_EQ(world->getTexture()->residentBytes(), kHalvesBytes);
    }
}

TEST_F(PictureMemory, PicturesMadeAtRunTimeKeepTheirPixelsWhenUnused) {
    // Nothing could load them again.
    TextureCache::shared().addTexture("made", halves());
    step();
    Ref<Texture> made = TextureCache::shared().getTextureForKey("made");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->residentBytes(), kHalvesBytes);
    EXPECT_EQ(readPixel(made->getSurface(), 3, 1), kBlue);
}

} // namespace
