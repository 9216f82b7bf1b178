/*
 * Checks that the renderer may leave out draws lying wholly under opaque ones without changing a
 * pixel. Each scene is built from sprites and usually goes through drawBothWays, which renders it
 * with the feature off and then on, compares the two pictures and hands back the second frame's
 * counts. The tests then pin down which draws count as hidden, drawn or culled, and which
 * properties of a covering picture stop it from hiding others. A large random scene closes the
 * set.
 */
#include "RenderFixture.h"
#include "engine/render/ClippingNode.h"

#include <cstring>
#include <random>

using namespace engine;
using namespace render_test;

namespace {

class HiddenDraws : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        renderer->setMinimumDepthForHiddenDraws(0); // look however few the draws
    }

    /// Draws the frame with every draw handed to SDL, then with the hidden ones left out, expects the
    /// same pixels both ways and returns the counts of the second.
    RenderStats drawBothWays() {
        // The scene must stand still between the two steps, or a real change would read as a
        // wrongly hidden draw. The switch is left on afterwards, so the counts returned belong to
        // the frame that hid draws.
        renderer->setLeavingOutHidden(false);
        step();
        SurfacePtr everything = renderer->readPixels();
        renderer->setLeavingOutHidden(true);
        step();
        SurfacePtr leftOut = renderer->readPixels();
        EXPECT_TRUE(everything && leftOut);
        if (everything && leftOut) {
            int differing = 0;
            for (int y = 0; y < everything->h; ++y) {
                const auto* a = static_cast<const Uint8*>(everything->pixels) + y * everything->pitch;
                const auto* b = static_cast<const Uint8*>(leftOut->pixels) + y * leftOut->pitch;
                // Compares only the w * 4 bytes of pixels in a row, since the bytes up to the
                // pitch are padding with no defined content. A row adds one however many of its
                // pixels differ.
                differing += std::memcmp(a, b, static_cast<std::size_t>(everything->w) * 4) != 0;
            }
            EXPECT_EQ(differing, 0) << "rows that differ";
        }
        return renderer->getLastFrameStats();
    }
};

TEST_F(HiddenDraws, APictureUnderAnOpaqueOneIsLeftOut) {
    addSprite(solidTexture(40, 40, kRed), {200, 500});
    addSprite(solidTexture(60, 60, kBlue), {200, 500});
    const RenderStats stats = drawBothWays();
    EXPECT_EQ(stats.hidden, 1);
    EXPECT_EQ(stats.drawn, 1);
    EXPECT_EQ(at(200, 500), kBlue);
}

TEST_F(HiddenDraws, AreLookedForOnlyOnceOpaqueCopiesLieSeveralScreensDeep) {
    renderer->setMinimumDepthForHiddenDraws(4);
    addSprite(solidTexture(40, 40, kRed), {200, 500});
    addSprite(solidTexture(60, 60, kBlue), {200, 500});
    // The two squares cover 1600 + 3600 pixels, a small fraction of one 640 x 1136 screen, so the
    // depth of 4 is not reached and even the fully covered red one is drawn.
    EXPECT_EQ(drawBothWays().hidden, 0);
    for (int i = 0; i < 4; ++i) {
        // Order -1 puts these below the two squares already in the scene. The four screens bring
        // the opaque depth to 4; the topmost green one and the blue square are what remains drawn.
        addSprite(solidTexture(640, 1136, kGreen), {320, 568})->setLocalZOrder(-1);
    }
    const RenderStats stats = drawBothWays();
    EXPECT_EQ(stats.hidden, 4) << "three screen-sized pictures below the fourth, and the red one";
    EXPECT_EQ(stats.drawn, 2);
}

TEST_F(HiddenDraws, APictureUnderOneThatLetsItShowOrMayLandOffThePixelsIsStillDrawn) {
    struct Case {
        const char* what;
        std::function<void(Sprite& top, ClippingNode& clip)> make;
    };
    // One step short of opaque, the closest an alpha can come without being allowed to hide
    // anything.
    const SDL_Color seeThrough{0, 0, 255, 254};
    const Case cases[] = {
        {"translucent", [](Sprite& top, ClippingNode&) { top.setOpacity(254); }},
        {"added", [](Sprite& top, ClippingNode&) { top.setBlendMode(BlendMode::Add); }},
        {"scaled", [](Sprite& top, ClippingNode&) { top.setScale(1.5f); }},
        {"rotated", [](Sprite& top, ClippingNode&) { top.setRotation(90); }},
        {"half a pixel off", [](Sprite& top, ClippingNode&) { top.setPositionX(200.5f); }},
        {"clipped", [](Sprite&, ClippingNode& clip) { clip.setClippingRect(Rect(0, 0, 640, 510)); }},
        {"with a hole",
         [](Sprite& top, ClippingNode&) {
             top.setTexture(
                 makeTexture(60, 60, [](int x, int y) { return x == 30 && y == 30 ? SDL_Color{} : kBlue; }));
         }},
        {"with a see-through texel",
         [seeThrough](Sprite& top, ClippingNode&) {
             top.setTexture(makeTexture(
                 60, 60, [seeThrough](int x, int y) { return x == 30 && y == 30 ? seeThrough : kBlue; }));
         }},
    };
    // The red square spans 180-220 by 480-520 and lies wholly inside the blue one at 170-230 by
    // 470-530, so without the change a case makes it would be hidden. The clip ends at y 510 and
    // leaves red's top ten rows uncovered; the hole and the see-through texel sit at the blue
    // picture's middle, over the red.
    for (const Case& c : cases) {
        scene->removeAllChildren();
        addSprite(solidTexture(40, 40, kRed), {200, 500});
        // The blue sprite hangs under this node in each case, but only the "clipped" case gives it
        // a rectangle.
        Ref<ClippingNode> clip = ClippingNode::create();
        clip->setContentSize({640, 1136});
        scene->addChild(clip);
        Ref<Sprite> top = addSprite(solidTexture(60, 60, kBlue), {200, 500}, clip.get());
        c.make(*top, *clip);
        const RenderStats stats = drawBothWays();
        EXPECT_EQ(stats.hidden, 0) << c.what;
        EXPECT_EQ(stats.drawn, 2) << c.what;
    }
}

TEST_F(HiddenDraws, AMirroredPictureHidesWhatLiesUnderItsOpaquePartWhereTheMirrorPutsIt) {
    // 40 x 40, opaque only in the texture's top-left quarter; four small pictures, one under each
    // quarter on the screen: only the one under the mirrored opaque quarter is hidden.
    Ref<Texture> corner =
        makeTexture(40, 40, [](int x, int y) { return x < 20 && y < 20 ? kBlue : SDL_Color{}; });
    for (bool flipX : {false, true}) {
        for (bool flipY : {false, true}) {
            scene->removeAllChildren();
            // The top picture spans 180-220 by 480-520 with y up, so unmirrored its opaque quarter
            // is 180-200 by 500-520 and hides the square at (190, 510). Flipping x moves that to
            // (210, 510), flipping y to (190, 490).
            for (Vec2 under : {Vec2(190, 510), Vec2(210, 510), Vec2(190, 490), Vec2(210, 490)}) {
                addSprite(solidTexture(10, 10, kRed), under);
            }
            Ref<Sprite> top = addSprite(corner, {200, 500});
            top->setFlippedX(flipX);
            top->setFlippedY(flipY);
            const RenderStats stats = drawBothWays();
            EXPECT_EQ(stats.hidden, 1) << flipX << flipY;
            EXPECT_EQ(stats.drawn, 4) << flipX << flipY;
        }
    }
}

TEST_F(HiddenDraws, NoPictureIsHeldOnceItsFrameIsDrawn) {
    Ref<Texture> picture = solidTexture(20, 20, kRed);
    addSprite(picture, {200, 500});
    // Counted before the frame, so it holds the test's own reference and those the sprite's set-up
    // took. Any reference the renderer kept past the frame would raise it.
    const int owners = picture->referenceCount();
    step();
    EXPECT_EQ(picture->referenceCount(), owners)
        << "a picture let go of after a frame would live a frame longer";
}

TEST_F(HiddenDraws, AWhollyTransparentPictureIsNotDrawn) {
    addSprite(solidTexture(20, 20, SDL_Color{255, 0, 0, 0}), {200, 500});
    const RenderStats stats = drawBothWays();
    // A picture with no visible texel counts as culled, not hidden: nothing has to lie over it.
    EXPECT_EQ(stats.drawn, 0);
    EXPECT_EQ(stats.culled, 1);
}

TEST_F(HiddenDraws, ABusyFieldOfMixedPicturesLooksTheSameWithHiddenDrawsLeftOut) {
    // Opaque squares, discs with soft edges and transparent margins, and rings; mirrored, faded,
    // added, scaled, turned, some inside a clip and some reaching off the screen.
    const Ref<Texture> pictures[] = {
        solidTexture(48, 48, kGreen),
        makeTexture(32, 32,
                    [](int x, int y) {
                        // Squared distance from the centre: opaque within 10 texels, half
                        // transparent up to 12, clear beyond. The colours reach 31 * 8 = 248 and
                        // still fit a byte.
                        const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
                        return SDL_Color{static_cast<Uint8>(x * 8), static_cast<Uint8>(y * 8), 200,
                                         static_cast<Uint8>(d < 100   ? 255
                                                            : d < 144 ? 128
                                                                      : 0)};
                    }),
        makeTexture(
            24, 40,
            [](int x, int y) {
                // Leaves a border five texels wide on every side, so its opaque runs are split in
                // the middle rows and whole in the top and bottom ones.
                return (x > 4 && x < 19 && y > 4 && y < 35) ? SDL_Color{} : SDL_Color{255, 200, 0, 255};
            }),
    };
    Ref<ClippingNode> clip = ClippingNode::create();
    clip->setContentSize({640, 1136});
    // The half-pixel edges make the clip's border fall between pixels.
    clip->setClippingRect(Rect(100.5f, 300, 300, 400.5f));
    scene->addChild(clip);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(-20, 660), y(-20, 1156), pick(0, 2), odds(0, 9);
    for (int i = 0; i < 3000; ++i) {
        Ref<Sprite> s =
            addSprite(pictures[pick(random)], {static_cast<float>(x(random)), static_cast<float>(y(random))},
                      odds(random) == 0 ? clip.get() : nullptr);
        s->setFlippedX(odds(random) < 3);
        s->setFlippedY(odds(random) < 3);
        // One roll picks at most one of these changes, so about six sprites in ten keep plain
        // blending, scale and angle and can hide others.
        switch (odds(random)) {
        case 0:
            s->setOpacity(200);
            break;
        case 1:
            s->setBlendMode(BlendMode::Add);
            break;
        case 2:
            s->setScale(1.25f);
            break;
        case 3:
            s->setRotation(odds(random) < 5 ? 90.0f : 33.0f);
            break;
        default:
            break;
        }
    }
    const RenderStats stats = drawBothWays();
    // A loose bound, because the standard library's distributions and the order in which the
    // arguments above are evaluated may differ between compilers, and the scene with them.
    EXPECT_GT(stats.hidden, 100);
    // Each sprite must land in exactly one of the three counts.
    EXPECT_EQ(stats.hidden + stats.drawn + stats.culled, 3000);
}

} // namespace
