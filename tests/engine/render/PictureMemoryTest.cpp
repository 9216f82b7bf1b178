#include "PictureFolder.h"
#include "engine/render/Sprite.h"

#include <cmath>

using namespace engine;
using namespace render_test;

namespace {

using PictureMemory = PictureFolder;

// 4 x 2 texels: the left half red, the right half blue, so a picture read back wrong shows.
Ref<Texture> halves() {
    return makeTexture(4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
}

constexpr std::size_t kHalvesBytes = 4 * 2 * 4;

TEST_F(PictureMemory, APictureFromAFileKeepsOnlyTheRenderersCopyAndStillShowsEachTexelZoomedIn) {
    writePng("World.png", *halves());
    Ref<Sprite> s = Sprite::create("World.png");
    ASSERT_TRUE(s);
    s->setPosition(320, 568);
    s->setScale(20);
    scene->addChild(s);
    step();
    EXPECT_EQ(at(300, 568), kRed);
    EXPECT_EQ(at(340, 568), kBlue);
    EXPECT_EQ(s->getTexture()->residentBytes(), kHalvesBytes);

    // A texel wider than the screen is filled from the pixels, which come back from the file.
    s->setScale(1000);
    step();
    EXPECT_EQ(at(10, 568), kRed);
    EXPECT_EQ(at(630, 568), kBlue);
}

TEST_F(PictureMemory, AReleasedWorldComesBackWhenItReturns) {
    writePng("World.png", *halves());
    Ref<Sprite> first = Sprite::create("World.png");
    ASSERT_TRUE(first);
    first->setPosition(320, 568);
    first->setScale(20);
    scene->addChild(first);
    step();
    // Not held here: a hold of our own would keep it in use.
    Texture* world = TextureCache::shared().getTextureForKey("World.png").get();
    ASSERT_TRUE(world);
    EXPECT_GT(world->residentBytes(), 0u);

    first->removeFromParent();
    first.reset();
    step();
    EXPECT_EQ(world->residentBytes(), 0u) << "a world no node shows holds no pixels";
    EXPECT_EQ(TextureCache::shared().residentBytes(), 0u);

    Ref<Sprite> again = Sprite::create("World.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getTexture(), world) << "the cache hands out the same picture";
    again->setPosition(320, 568);
    again->setScale(20);
    scene->addChild(again);
    step();
    EXPECT_EQ(at(300, 568), kRed);
    EXPECT_EQ(at(340, 568), kBlue);
    EXPECT_EQ(world->residentBytes(), kHalvesBytes);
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
