#include "RenderFixture.h"

#include <cmath>

using namespace engine;
using namespace render_test;

namespace {

class HugeSprites : public RenderFixture {};

// 3 x 3 texels: green in the middle, red around it.
Ref<Texture> greenCentre() {
    return makeTexture(3, 3, [](int x, int y) { return x == 1 && y == 1 ? kGreen : kRed; });
}

TEST_F(HugeSprites, APictureZoomed2To26TimesIsCutToTheScreenAndShowsTheRightTexel) {
    // The field halves its scale each stage and the pictures double theirs: the products stay near one
    // on screen but the factors reach 2^26 and 2^-26.
    Ref<Node> field = addNode();
    field->setScale(std::ldexp(1.0f, -1));
    Ref<Sprite> s = addSprite(greenCentre(), {640, 1136}, field.get());
    s->setScale(std::ldexp(1.0f, 26));
    step();
    for (Vec2 p : {Vec2(0, 0), Vec2(639, 1135), Vec2(320, 568), Vec2(0, 1135)}) {
        EXPECT_EQ(at(p.x, p.y), kGreen) << p.x << "," << p.y;
    }
    EXPECT_EQ(renderer->getLastFrameStats().clipped, 1);
}

TEST_F(HugeSprites, AHugePictureWhoseEdgeCrossesTheScreenShowsTheEdgeWhereItFalls) {
    // Scaled 2^26, a 3-texel picture is 3 x 2^26 points wide. Its left edge (texel 0 | texel 1 border
    // shifted) is placed at x = 200 on screen: left of it black, right of it the red first texel.
    Ref<Sprite> s = addSprite(greenCentre(), {0, 568});
    const float scale = std::ldexp(1.0f, 26);
    s->setScale(scale);
    s->setAnchorPoint({0, 0.5f});
    s->setPositionX(200);
    s->setRotation(0);
    step();
    EXPECT_EQ(at(190, 568), kBlack);
    EXPECT_EQ(at(210, 568), kRed);
    EXPECT_EQ(at(630, 568), kRed);
}

TEST_F(HugeSprites, APictureReachingFarPastTheScreenKeepsEachTexelInItsPlace) {
    // Texel columns alternate red and blue; at scale 10 each is a 10-pixel stripe. The picture runs from
    // x = -4003 to 5997, so it is cut to the screen; stripe 400 starts at x = -3.
    Ref<Texture> stripes = makeTexture(1000, 4, [](int x, int) { return x % 2 == 0 ? kRed : kBlue; });
    Ref<Sprite> s = addSprite(stripes, {-4003, 500});
    s->setAnchorPoint({0, 0});
    s->setScale(10);
    step();
    EXPECT_EQ(renderer->getLastFrameStats().clipped, 1);
    struct Probe {
        float x;
        SDL_Color expected;
    };
    for (const Probe& p : {Probe{2, kRed}, Probe{8, kBlue}, Probe{12, kBlue}, Probe{18, kRed},
                           Probe{630, kBlue}, Probe{637, kRed}}) {
        EXPECT_EQ(at(p.x, 520), p.expected) << "x " << p.x;
    }
    EXPECT_EQ(at(320, 545), kBlack);
}

TEST_F(HugeSprites, APictureOfAFewScreensIsCutToTheScreenAndKeepsItsTexels) {
    // 64 x 90 texels at scale 40 cover 2560 x 3600 points around the screen's centre: well inside the
    // guard, but sixteen screens to scale if handed over whole. Texel (u, v) is red where u + v is even.
    Ref<Texture> checks = makeTexture(64, 90, [](int x, int y) { return (x + y) % 2 == 0 ? kRed : kBlue; });
    Ref<Sprite> s = addSprite(checks, {320, 568});
    s->setScale(40);
    step();
    EXPECT_EQ(renderer->getLastFrameStats().clipped, 1);
    // The picture's left edge is at 320 - 1280 = -960 and its top at 568 + 1800 = 2368 (y up), so the
    // screen's top-left pixel lies in texel (24, 31) and the one 40 points right of it in (25, 31).
    EXPECT_EQ(at(5, 5), kBlue);
    EXPECT_EQ(at(45, 5), kRed);
    EXPECT_EQ(at(45, 45), kBlue);
}

TEST_F(HugeSprites, ARotatedHugePictureIsCutToo) {
    Ref<Sprite> s = addSprite(greenCentre(), {320, 568});
    s->setScale(std::ldexp(1.0f, 26));
    s->setRotation(30);
    step();
    EXPECT_EQ(at(10, 10), kGreen);
    EXPECT_EQ(at(630, 1120), kGreen);
    EXPECT_EQ(renderer->getLastFrameStats().clipped, 1);
}

TEST_F(HugeSprites, PicturesOffScreenAreSkippedAndCounted) {
    addSprite(solidTexture(50, 50, kRed), {-100, 500});
    addSprite(solidTexture(50, 50, kRed), {320, 5000});
    Ref<Sprite> huge = addSprite(solidTexture(50, 50, kRed), {1e12f, 1e12f});
    huge->setScale(std::ldexp(1.0f, 26));
    addSprite(solidTexture(50, 50, kRed), {320, 568});
    step();
    const RenderStats& stats = renderer->getLastFrameStats();
    EXPECT_EQ(stats.drawn, 1);
    EXPECT_EQ(stats.culled, 3);
}

TEST_F(HugeSprites, AnInvisibleOrTransparentPictureCostsNoDraw) {
    Ref<Sprite> hidden = addSprite(solidTexture(50, 50, kRed), {320, 568});
    hidden->setVisible(false);
    Ref<Sprite> clear = addSprite(solidTexture(50, 50, kRed), {100, 568});
    clear->setOpacity(0);
    step();
    EXPECT_EQ(renderer->getLastFrameStats().drawn, 0);
    EXPECT_EQ(at(320, 568), kBlack);
}

} // namespace
