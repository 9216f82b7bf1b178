/*
 * Draws image, button and text widgets into a test scene and checks both their reported sizes and
 * the pixels that result. The fixture puts two solid pictures into the shared texture cache before
 * each test, so that widgets can load them by key, and takes them out afterwards. The pixel checks
 * change a widget, call step() to draw it and only then sample with at().
 */
#include "engine/render/RenderFixture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace render_test;

namespace {

class WidgetTest : public RenderFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the cache entries come and go
        // while it is in place.
        RenderFixture::SetUp();
        TextureCache::shared().addTexture("w_red.png", solidTexture(40, 20, kRed));
        TextureCache::shared().addTexture("w_blue.png", solidTexture(10, 10, kBlue));
    }
    void TearDown() override {
        TextureCache::shared().removeTextureForKey("w_red.png");
        TextureCache::shared().removeTextureForKey("w_blue.png");
        RenderFixture::TearDown();
    }
};

TEST_F(WidgetTest, AnImageTakesItsPicturesSizeUnlessASizeIsSetAndThenStretches) {
    EXPECT_FALSE(ImageView::create("absent.png"));
    Ref<ImageView> image = ImageView::create("w_red.png");
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->isTouchEnabled());
    EXPECT_EQ(image->getContentSize(), Size(40, 20));
    EXPECT_FALSE(image->loadTexture("absent.png"));
    EXPECT_EQ(image->getPictureName(), "w_red.png");
    ASSERT_TRUE(image->loadTexture("w_blue.png"));
    EXPECT_EQ(image->getContentSize(), Size(10, 10));
    image->setContentSize({100, 50});
    image->setPosition(200, 200);
    scene->addChild(image);
    step();
    // At 100 by 50 centred on (200, 200) the picture covers x 150 to 250 and y 175 to 225: the
    // first point is inside, the second 5 past the right edge.
    EXPECT_EQ(at(245, 220), kBlue);
    EXPECT_EQ(at(255, 200), kBlack);
    image->setBright(false);
    step();
    EXPECT_EQ(at(200, 200), (SDL_Color{0, 0, 127, 255}));
}

TEST_F(WidgetTest, RemovingAWidgetsChildrenLeavesItsOwnPictureAndTitle) {
    Ref<Button> button = Button::create("w_red.png");
    button->setTitleText("Retry");
    button->setContentSize({200, 100});
    button->setPosition(100, 100);
    button->addChild(Sprite::create("w_blue.png"));
    scene->addChild(button);
    button->removeAllChildren(); // as the result screen does before its light effect
    step();
    // The button covers x 0 to 200 and y 50 to 150, so this point near a corner shows the picture
    // clear of the title.
    EXPECT_EQ(at(10, 60), kRed);
    int titlePixels = 0; // white text over the red picture's middle
    for (int x = 50; x < 150; ++x) {
        for (int y = 80; y < 120; ++y) {
            // A high green value tells the white title from the red behind it.
            titlePixels += at(static_cast<float>(x), static_cast<float>(y)).g > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(titlePixels, 50);
    EXPECT_EQ(button->getTitleText(), "Retry");
}

TEST_F(WidgetTest, ATextsSizeFollowsItsTextAndItFadesAndTintsLikeAnyNode) {
    Ref<Text> text = Text::create("■", "", 60);
    ASSERT_TRUE(text);
    const float oneWide = text->getContentSize().width;
    EXPECT_GT(oneWide, 30);
    text->setString("■■■");
    // The tolerance of 3 leaves room for rounding in the measured widths.
    EXPECT_NEAR(text->getContentSize().width, 3 * oneWide, 3);
    text->setTextAreaSize({400, 0});
    EXPECT_EQ(text->getContentSize().width, 400);
    text->setTextAreaSize({0, 0});
    text->setString("■");
    text->setPosition(320, 500);
    scene->addChild(text);
    step();
    const SDL_Color drawn = at(320, 500);
    EXPECT_GT(drawn.r, 200);
    EXPECT_GT(drawn.g, 200);
    text->setTextColor({255, 255, 0, 255});
    text->setColor({255, 0, 255}); // the node's tint multiplies the text colour: red is what is left
    step();
    const SDL_Color tinted = at(320, 500);
    EXPECT_GT(tinted.r, 200);
    EXPECT_LT(tinted.g, 30);
    EXPECT_LT(tinted.b, 30);
    text->setOpacity(0);
    step();
    EXPECT_EQ(at(320, 500), kBlack);
}

} // namespace
