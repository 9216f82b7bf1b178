/*
 * Draws small scenes of plainly coloured pictures and compares chosen pixels with colours worked
 * out by hand, covering draw order, transforms, opacity, tint, texture parts, clipping and scene
 * fades. A test places its nodes, calls step() to have a frame drawn, then probes points with
 * at(), where y runs up. Probes lie away from the edges of the colour areas so that rounding there
 * does not matter, and blended colours are compared with a small tolerance. The test of texture
 * opacity at the end needs no scene or renderer.
 */
#include "RenderFixture.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/LayerColor.h"

using namespace engine;
using namespace render_test;

namespace {

class SpritePixels : public RenderFixture {};

TEST_F(SpritePixels, ChildrenBelowZeroGoUnderTheirParentAndTheOthersOverIt) {
    // The parent covers x 220 to 420 and y 468 to 668. Children are placed from its lower left
    // corner, so the green one is centred at (220, 568) and the blue one at (420, 568), each
    // reaching 50 points to either side.
    Ref<Sprite> parent = addSprite(solidTexture(200, 200, kRed), {320, 568});
    Ref<Sprite> below = Sprite::createWithTexture(solidTexture(100, 100, kGreen));
    below->setPosition(0, 100); // left half sticks out of the parent
    parent->addChild(below, -1);
    Ref<Sprite> above = Sprite::createWithTexture(solidTexture(100, 100, kBlue));
    above->setPosition(200, 100); // right half sticks out
    parent->addChild(above, 1);
    step();
    EXPECT_EQ(at(320 - 100 + 20, 568), kRed);   // over the green child's inner half
    EXPECT_EQ(at(320 - 100 - 20, 568), kGreen); // where only the child is
    EXPECT_EQ(at(320 + 100 - 20, 568), kBlue);  // the blue child covers the parent
    EXPECT_EQ(at(320 + 100 + 20, 568), kBlue);
}

TEST_F(SpritePixels, SiblingsOfEqualZOrderDrawInTheOrderTheyWereAdded) {
    // The two overlap from x = 290 to 350, and the probe at 320 lies in both.
    Ref<Sprite> first = addSprite(solidTexture(100, 100, kRed), {300, 500});
    Ref<Sprite> second = addSprite(solidTexture(100, 100, kGreen), {340, 500});
    step();
    EXPECT_EQ(at(320, 500), kGreen);
    // Only the order changes between the frames, so the second frame proves that a new z-order is
    // taken up after the nodes were already drawn once.
    second->setLocalZOrder(-1);
    step();
    EXPECT_EQ(at(320, 500), kRed);
}

TEST_F(SpritePixels, TheAnchorSitsOnThePositionAndRotationIsClockwiseAboutIt) {
    // A 100 x 20 bar anchored at its left end: turned 90 degrees clockwise it hangs down.
    Ref<Sprite> bar = addSprite(solidTexture(100, 20, kWhite), {320, 568});
    // The bar now covers x 320 to 420 and y 558 to 578.
    bar->setAnchorPoint({0, 0.5f});
    step();
    EXPECT_EQ(at(320 + 80, 568), kWhite);
    EXPECT_EQ(at(320 - 10, 568), kBlack);
    bar->setRotation(90);
    step();
    EXPECT_EQ(at(320, 568 - 80), kWhite);
    EXPECT_EQ(at(320 + 80, 568), kBlack);
    EXPECT_EQ(at(320, 568 + 20), kBlack);
    // The probe 50 right and 50 up is about 71 points along the 100-point bar.
    bar->setRotation(-45); // up and to the right
    step();
    EXPECT_EQ(at(320 + 50, 568 + 50), kWhite);
    EXPECT_EQ(at(320 + 50, 568 - 50), kBlack);
}

TEST_F(SpritePixels, OpacityCascadesOnlyWhereTheParentAsksForIt) {
    struct Case {
        bool cascade;
        std::uint8_t parentOpacity;
        int expectedChildRed;
    };
    // Over black, red at opacity 128 reads 128. Without the cascade the child keeps its full 255,
    // and a cascaded 0 leaves the background.
    for (const Case& c : {Case{true, 128, 128}, Case{false, 128, 255}, Case{true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "cascade " << c.cascade << " opacity " << int(c.parentOpacity));
        Ref<Node> parent = addNode();
        parent->setOpacity(c.parentOpacity);
        parent->setCascadeOpacityEnabled(c.cascade);
        Ref<Sprite> child = addSprite(solidTexture(50, 50, kRed), {100, 100}, parent.get());
        step();
        EXPECT_NEAR(at(100, 100).r, c.expectedChildRed, 2);
        // The child goes with its parent, so the next case is drawn on an empty background at the
        // same place.
        parent->removeFromParent();
    }
}

TEST_F(SpritePixels, ACascadeReachesGrandchildrenThroughCascadingParentsOnly) {
    Ref<Node> top = addNode();
    // The opacity of 128 reaches the first sprite through two cascading nodes, so white over black
    // reads about 128.
    top->setOpacity(128);
    top->setCascadeOpacityEnabled(true);
    Ref<Node> middle = addNode(top.get());
    middle->setCascadeOpacityEnabled(true);
    addSprite(solidTexture(50, 50, kWhite), {100, 100}, middle.get());
    Ref<Node> breaker = addNode(top.get()); // does not cascade: its child is opaque again
    addSprite(solidTexture(50, 50, kWhite), {300, 100}, breaker.get());
    step();
    EXPECT_NEAR(at(100, 100).g, 128, 2);
    EXPECT_EQ(at(300, 100), kWhite);
}

TEST_F(SpritePixels, ColourTintsMultiplyThePicture) {
    Ref<Sprite> s = addSprite(solidTexture(50, 50, SDL_Color{200, 100, 255, 255}), {100, 100});
    // Channels multiply as fractions of 255: red 200 * 255 / 255 = 200, green 100 * 128 / 255 is
    // about 50, blue 255 * 0 = 0.
    s->setColor({255, 128, 0});
    step();
    SDL_Color c = at(100, 100);
    EXPECT_NEAR(c.r, 200, 1);
    EXPECT_NEAR(c.g, 50, 1);
    EXPECT_EQ(c.b, 0);
}

// A 2 x 1 picture: red left, blue right.
Ref<Texture> leftRedRightBlue(int w, int h) {
    // The colour changes at column w / 2: a picture 100 wide is red in columns 0 to 49.
    return makeTexture(w, h, [w](int x, int) { return x < w / 2 ? kRed : kBlue; });
}

TEST_F(SpritePixels, FlippingMirrorsThePictureInPlace) {
    // The picture covers x 270 to 370, so the probes lie 30 points either side of the middle,
    // where the colours meet.
    Ref<Sprite> s = addSprite(leftRedRightBlue(100, 50), {320, 568});
    step();
    EXPECT_EQ(at(290, 568), kRed);
    EXPECT_EQ(at(350, 568), kBlue);
    // The flip mirrors about the picture's own centre, so the same two probes swap colours and the
    // position stays.
    s->setFlippedX(true);
    step();
    EXPECT_EQ(at(290, 568), kBlue);
    EXPECT_EQ(at(350, 568), kRed);
}

// Quadrants of a 100 x 100 picture: red top-left, green top-right, blue bottom-left, white bottom-right.
SDL_Color quadrant(bool top, bool right) {
    return top ? (right ? kGreen : kRed) : (right ? kWhite : kBlue);
}

TEST_F(SpritePixels, FlipsNegativeScalesAndTurnsAgreeForUprightAndTurnedFrames) {
    // The four colours are those expected at the corners as seen on screen, after the flips,
    // scales and turn. Both ways of storing the picture must give the same ones.
    struct Case {
        const char* what;
        bool flipX, flipY;
        float scaleX, scaleY, rotation;
        SDL_Color topLeft, topRight, bottomLeft, bottomRight;
    };
    // Flips and negative scales act before the turn. A quarter turn clockwise brings the
    // bottom-left corner to the top left. For "flipped x, then turned" the flip gives green, red
    // over white, blue; the turn then gives white, green over blue, red.
    const std::vector<Case> cases = {
        {"as it is", false, false, 1, 1, 0, kRed, kGreen, kBlue, kWhite},
        {"flipped x", true, false, 1, 1, 0, kGreen, kRed, kWhite, kBlue},
        {"flipped y", false, true, 1, 1, 0, kBlue, kWhite, kRed, kGreen},
        {"scale x -1", false, false, -1, 1, 0, kGreen, kRed, kWhite, kBlue},
        {"scale y -1", false, false, 1, -1, 0, kBlue, kWhite, kRed, kGreen},
        {"half a turn", false, false, 1, 1, 180, kWhite, kBlue, kGreen, kRed},
        {"a quarter turn clockwise", false, false, 1, 1, 90, kBlue, kRed, kWhite, kGreen},
        {"flipped x, then turned", true, false, 1, 1, 90, kWhite, kGreen, kBlue, kRed},
        {"mirrored by scale y, then turned", false, false, 1, -1, 90, kRed, kBlue, kGreen, kWhite},
    };
    // Upright in the texture (drawn as a copy) and stored turned (drawn as triangles).
    Ref<Texture> upright = makeTexture(100, 100, [](int x, int y) { return quadrant(y < 50, x >= 50); });
    // Turned clockwise: stored (x, y) shows upright (u, v) = (y, 99 - x).
    Ref<Texture> turned = makeTexture(100, 100, [](int x, int y) { return quadrant(99 - x < 50, y >= 50); });
    for (bool stored : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (stored ? ", stored turned" : ""));
            Ref<Sprite> s = stored ? Sprite::createWithSpriteFrame(SpriteFrame::create(
                                         turned, Rect(0, 0, 100, 100), true, {}, {100, 100}))
                                   : Sprite::createWithTexture(upright);
            s->setPosition(320, 568);
            s->setFlippedX(c.flipX);
            s->setFlippedY(c.flipY);
            s->setScale(c.scaleX, c.scaleY);
            s->setRotation(c.rotation);
            scene->addChild(s);
            step();
            // The sprite covers x 270 to 370 and y 518 to 618. Probes 25 points from its centre in
            // both directions fall in the middle of the quadrants.
            EXPECT_EQ(at(295, 593), c.topLeft);
            EXPECT_EQ(at(345, 593), c.topRight);
            EXPECT_EQ(at(295, 543), c.bottomLeft);
            EXPECT_EQ(at(345, 543), c.bottomRight);
            // The next case uses the same place, so this sprite must not stay under or over it.
            s->removeFromParent();
        }
    }
}

TEST_F(SpritePixels, ATextureRectShowsOnlyThatPartAndSizesTheSprite) {
    // Top half green, bottom half red; the gauge shows the bottom part only.
    Ref<Texture> t = makeTexture(100, 100, [](int, int y) { return y < 50 ? kGreen : kRed; });
    Ref<Sprite> s = addSprite(t, {320, 568});
    // With the anchor at the bottom edge, a change of height moves only the top: the sprite stands
    // on y = 568.
    s->setAnchorPoint({0.5f, 0});
    // The rectangle counts rows from the top, so it takes rows 60 to 99, all red. The sprite then
    // ends at y = 608, and the probe at 613 would be covered only if the full height were still
    // drawn.
    s->setTextureRect(Rect(0, 60, 100, 40));
    EXPECT_EQ(s->getContentSize(), Size(100, 40));
    step();
    EXPECT_EQ(at(320, 568 + 20), kRed);
    EXPECT_EQ(at(320, 568 + 45), kBlack);
}

TEST_F(SpritePixels, ATrimmedFrameSitsAtItsOffsetInsideItsSourceBox) {
    // Source box 100 x 100; the trimmed 20 x 20 picture's centre is 30 right and 30 up of the box's.
    Ref<SpriteFrame> f =
        SpriteFrame::create(solidTexture(20, 20, kGreen), Rect(0, 0, 20, 20), false, {30, 30}, {100, 100});
    // The source box is centred on the position, which puts the trimmed picture at x 340 to 360
    // and y 588 to 608. The middle of the box stays empty.
    Ref<Sprite> s = Sprite::createWithSpriteFrame(f);
    s->setPosition(320, 568);
    scene->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(100, 100));
    step();
    EXPECT_EQ(at(320 + 30, 568 + 30), kGreen);
    EXPECT_EQ(at(320, 568), kBlack);
}

TEST_F(SpritePixels, ARotatedFrameIsTurnedBackUpright) {
    // Upright the picture is 40 wide and 20 high, red left, blue right. Stored turned 90 degrees
    // clockwise it is 20 wide and 40 high, red on top.
    Ref<Texture> stored = makeTexture(20, 40, [](int, int y) { return y < 20 ? kRed : kBlue; });
    // The rectangle gives the upright size, 40 x 20, although the frame takes up 20 x 40 pixels in
    // the texture.
    Ref<SpriteFrame> f = SpriteFrame::create(stored, Rect(0, 0, 40, 20), true, {}, {40, 20});
    Ref<Sprite> s = Sprite::createWithSpriteFrame(f);
    s->setPosition(320, 568);
    scene->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    step();
    EXPECT_EQ(at(320 - 10, 568), kRed);
    EXPECT_EQ(at(320 + 10, 568), kBlue);
    // Upright, the picture ends at y = 578. Drawn as stored it would reach 588 and cover this
    // probe at 583.
    EXPECT_EQ(at(320, 568 + 15), kBlack);
}

// The renderer sets a picture's tint and opacity only when they change: sprites sharing one picture,
// drawn in turn as copies and (turned) as triangles, must each show their own.
TEST_F(SpritePixels, SpritesSharingAPictureEachKeepTheirTintAndOpacityInOneFrame) {
    struct Case {
        Color3B tint;
        std::uint8_t opacity;
        float rotation;
        SDL_Color expected;
    };
    // Expected values are for drawing over black: white at opacity 128 gives 128 in the three
    // channels. Plain white comes first and last, so a tint or opacity left behind by the sprites
    // between would show.
    const Case cases[] = {
        {{255, 255, 255}, 255, 0, kWhite},
        {{255, 255, 255}, 128, 0, {128, 128, 128, 255}},
        {{255, 0, 0}, 255, 45, kRed},
        {{0, 255, 0}, 255, 0, kGreen},
        {{0, 0, 255}, 128, 30, {0, 0, 128, 255}},
        {{255, 255, 255}, 255, 0, kWhite},
    };
    Ref<Texture> picture = solidTexture(40, 40, kWhite);
    // Sprites stand 100 points apart. A 40-point square turned by 45 degrees is about 57 wide, so
    // neighbours do not overlap.
    float x = 50;
    for (const Case& c : cases) {
        Ref<Sprite> s = addSprite(picture, {x, 100});
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        s->setRotation(c.rotation);
        x += 100;
    }
    step(2); // the second frame starts from the state the first one left on the picture
    x = 50;
    for (const Case& c : cases) {
        const SDL_Color got = at(x, 100);
        EXPECT_NEAR(got.r, c.expected.r, 2) << "sprite at " << x;
        EXPECT_NEAR(got.g, c.expected.g, 2) << "sprite at " << x;
        EXPECT_NEAR(got.b, c.expected.b, 2) << "sprite at " << x;
        x += 100;
    }
}

TEST_F(SpritePixels, AClippingNodeHidesWhatItsChildrenDrawOutsideIt) {
    Ref<ClippingNode> clip = ClippingNode::create();
    clip->setContentSize({100, 100});
    clip->setPosition(100, 100);
    scene->addChild(clip);
    // The child is centred at (150, 150) on screen and reaches from x = 0 to 300, while the
    // clipping box ends at x = 200. The probe at 250 therefore shows red only when clipping is
    // off.
    addSprite(solidTexture(300, 50, kRed), {50, 50}, clip.get());
    step();
    EXPECT_EQ(at(150, 150), kRed);
    EXPECT_EQ(at(250, 150), kBlack);
    clip->setClippingEnabled(false);
    step();
    EXPECT_EQ(at(250, 150), kRed);
}

TEST_F(SpritePixels, AColourLayerFillsItsBoxWithItsOpacity) {
    // The layer covers x 10 to 210 and y 20 to 120, so the second probe, at y = 130, lies just
    // above it. Blue at opacity 128 over black reads about 128.
    Ref<LayerColor> layer = LayerColor::create({0, 0, 255, 128}, 200, 100);
    layer->setPosition(10, 20);
    scene->addChild(layer);
    step();
    EXPECT_NEAR(at(100, 60).b, 128, 2);
    EXPECT_EQ(at(100, 130), kBlack);
}

TEST_F(SpritePixels, ACrossFadeDrawsTheIncomingSceneOverTheOldAtItsFadeOpacity) {
    // This picture fills the outgoing scene, which is drawn once before the change begins.
    addSprite(solidTexture(640, 1136, kRed), {320, 568});
    step();
    Ref<Scene> next = Scene::create();
    Ref<Sprite> blue = Sprite::createWithTexture(solidTexture(640, 1136, kBlue));
    blue->setPosition(320, 568);
    next->addChild(blue);
    controller().replaceScene(next, 0.5);
    step(15); // a quarter of a second: half way
    // Half way the incoming blue has about half opacity: blue near 128, with the remaining 127 of
    // red showing through.
    SDL_Color c = at(320, 568);
    EXPECT_NEAR(c.b, 128, 3);
    EXPECT_NEAR(c.r, 127, 3);
}

} // namespace

namespace {

TEST(TextureOpacity, APictureIsOpaqueOnlyWhenEveryPixelIs) {
    struct Case {
        int translucentX, translucentY;
        Uint8 alpha;
        bool opaque;
    };
    // The position (-1, -1) matches no pixel, so that picture is opaque throughout. The next two
    // put the translucent pixel first and last in the 7 x 5 picture, where a scan that stops short
    // would miss it; 254 is the nearest alpha to opaque. The last case sets 255, which changes
    // nothing.
    for (const Case& c :
         {Case{-1, -1, 0, true}, Case{0, 0, 0, false}, Case{6, 4, 254, false}, Case{3, 2, 255, true}}) {
        SCOPED_TRACE(c.alpha);
        engine::Ref<engine::Texture> t = render_test::makeTexture(7, 5, [&](int x, int y) {
            return x == c.translucentX && y == c.translucentY ? SDL_Color{10, 20, 30, c.alpha}
                                                              : SDL_Color{10, 20, 30, 255};
        });
        EXPECT_EQ(t->isOpaque(), c.opaque);
        EXPECT_EQ(t->isOpaque(), c.opaque) << "the kept answer";
    }
}

} // namespace
