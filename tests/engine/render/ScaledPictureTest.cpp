#include "RenderFixture.h"
#include "engine/render/ClippingNode.h"

#include <cstring>

using namespace engine;
using namespace render_test;

namespace {

class ScaledPictures : public RenderFixture {
protected:
    // Every kind of pixel a blend treats apart: clear, opaque and translucent, in no pattern.
    static Ref<Texture> speckled(int w, int h) {
        Ref<Texture> t = makeTexture(w, h, [](int x, int y) {
            const unsigned v =
                (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u) * 2654435761u;
            const Uint8 alpha = (v >> 24) % 3 == 0   ? 0
                                : (v >> 24) % 3 == 1 ? 255
                                                     : static_cast<Uint8>(v >> 16);
            return SDL_Color{static_cast<Uint8>(v), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v >> 13),
                             alpha};
        });
        t->setSmoothScaling(true);
        return t;
    }
    static Ref<Texture> solidSpeckled(int w, int h) {
        Ref<Texture> t = makeTexture(w, h, [](int x, int y) {
            const unsigned v = static_cast<unsigned>(x * 2654435761u ^ y * 40503u);
            return SDL_Color{static_cast<Uint8>(v), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v >> 16),
                             255};
        });
        t->setSmoothScaling(true);
        return t;
    }
    // Large, with an opaque border, a clear middle and a see-through band: copied by runs of tiles.
    static Ref<Texture> framed(int w, int h) {
        Ref<Texture> t = makeTexture(w, h, [w, h](int x, int y) {
            const bool border = x < 48 || y < 48 || x >= w - 48 || y >= h - 48;
            const Uint8 alpha = border ? 255 : y < 96 ? static_cast<Uint8>(x) : 0;
            return SDL_Color{static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5), 90, alpha};
        });
        t->setSmoothScaling(true);
        return t;
    }
    std::vector<Uint8> frame() {
        SurfacePtr s = renderer->readPixels();
        const auto* p = static_cast<const Uint8*>(s->pixels);
        return {p, p + s->pitch * s->h};
    }
    std::size_t scaledCopies() const { return renderer->getScaledPictures()->size(); }
};

TEST_F(ScaledPictures, ACopyMadeAheadGivesThePixelsSdlScaledThemTo) {
    struct Case {
        const char* what;
        float scale;
        Vec2 position;
        std::uint8_t opacity;
        Color3B tint;
        BlendMode blend;
        bool large = false;
        bool opaque = false;
    };
    const Case cases[] = {
        {"the window's scale", 1.125f, {300.3f, 500.6f}, 255, {255, 255, 255}, BlendMode::Alpha},
        {"smaller", 0.7f, {100, 200}, 255, {255, 255, 255}, BlendMode::Alpha},
        {"larger, faded and tinted", 2.3f, {320.5f, 568.25f}, 150, {200, 90, 255}, BlendMode::Alpha},
        {"added", 1.5f, {400, 900}, 200, {255, 255, 255}, BlendMode::Add},
        {"out over the edge", 1.8f, {10.4f, 1130.7f}, 255, {255, 255, 255}, BlendMode::Alpha},
        {"large, in runs, out over the left",
         1.125f,
         {100.3f, 600.6f},
         255,
         {255, 255, 255},
         BlendMode::Alpha,
         true},
        {"large, in runs, faded", 1.3f, {320.7f, 500}, 170, {255, 255, 255}, BlendMode::Alpha, true},
        {"opaque", 1.125f, {200.5f, 300}, 255, {255, 255, 255}, BlendMode::Alpha, false, true},
        {"opaque, faded and tinted",
         1.6f,
         {420.25f, 700},
         120,
         {90, 255, 200},
         BlendMode::Alpha,
         false,
         true},
    };
    // Something below to blend with.
    addSprite(speckled(640, 1136), {320, 568});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Sprite> s = addSprite(c.large    ? framed(400, 420)
                                  : c.opaque ? solidSpeckled(70, 50)
                                             : speckled(61, 47),
                                  c.position);
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        s->setBlendMode(c.blend);
        renderer->setDrawingForSdl(false);
        step();
        renderer->setDrawingForSdl(true);
        const std::vector<Uint8> bySdl = frame();
        ASSERT_EQ(scaledCopies(), 0u);
        step(ScaledPictureCache::kSteadyFrames);
        ASSERT_EQ(scaledCopies(), 1u);
        EXPECT_TRUE(frame() == bySdl);
        s->removeFromParent();
        step(ScaledPictureCache::kMaxIdleFrames + 2);
        EXPECT_EQ(scaledCopies(), 0u) << "a copy left undrawn goes";
    }
}

// SDL cuts a copy's place to whole pixels and then moves it by the viewport; the runs of a kept copy go
// where it put the whole, also when the copy's top lies within a pixel above the view.
TEST_F(ScaledPictures, AKeptCopyInRunsLandsWhereSdlPutsItUnderALetterbox) {
    renderer->setViewport({0, 1, 640, 1134});
    addSprite(speckled(640, 1136), {320, 568});
    Ref<Sprite> s = addSprite(framed(400, 420), {320.3f, 861.5f}); // its top half a pixel above the view
    s->setScale(1.3f);
    renderer->setDrawingForSdl(false);
    step();
    renderer->setDrawingForSdl(true);
    const std::vector<Uint8> bySdl = frame();
    step(ScaledPictureCache::kSteadyFrames + 1);
    ASSERT_EQ(scaledCopies(), 1u);
    EXPECT_TRUE(frame() == bySdl);
}

// Before a copy is kept scaled (and while its size changes), only the part of it that shows is stretched:
// the pixels SDL would make of the whole, where SDL would put them.
TEST_F(ScaledPictures, AStretchOfOnlyThePartThatShowsGivesSdlsPixels) {
    struct Case {
        const char* what;
        float scale;
        Vec2 position;
        std::uint8_t opacity = 255;
        Color3B tint{255, 255, 255};
        BlendMode blend = BlendMode::Alpha;
        /// Within a clipping rectangle of the design (SDL samples a cut copy afresh).
        Rect clip{};
        /// The view a pixel below the output's top, as a letterbox puts it.
        bool letterboxed = false;
    };
    const Case cases[] = {
        {"inside", 1.125f, {300.3f, 500.6f}},
        {"past the left edge, faded and tinted", 2.6f, {20.4f, 700.2f}, 140, {200, 90, 255}},
        {"past the top and right, added", 3.1f, {610.7f, 1120.1f}, 200, {255, 255, 255}, BlendMode::Add},
        {"past every edge", 31.f, {320.5f, 568.5f}},
        {"smaller, past the bottom", 0.6f, {100.2f, 4.3f}},
        {"cut by a clip",
         2.2f,
         {300.6f, 400.3f},
         255,
         {255, 255, 255},
         BlendMode::Alpha,
         Rect(250, 380, 90, 70)},
        {"cut by a clip, past the edge",
         4.f,
         {5.5f, 600},
         180,
         {255, 255, 255},
         BlendMode::Alpha,
         Rect(0, 500, 300, 200)},
        {"letterboxed, past the top",
         2.3f,
         {320.2f, 1130.4f},
         255,
         {255, 255, 255},
         BlendMode::Alpha,
         {},
         true},
        // SDL cuts its place to whole pixels before it moves it by the viewport: here a pixel lower.
        {"letterboxed, half a pixel over the top",
         2.3f,
         {320.2f, 1080.45f},
         255,
         {255, 255, 255},
         BlendMode::Alpha,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        renderer->setViewport(c.letterboxed ? SDL_Rect{0, 1, 640, 1134} : SDL_Rect{0, 0, 640, 1136});
        addSprite(speckled(640, 1136), {320, 568}); // something below to blend with, drawn 1:1
        Ref<ClippingNode> clip = ClippingNode::create();
        clip->setContentSize({640, 1136});
        if (c.clip.size.width > 0) {
            clip->setClippingRect(c.clip);
        }
        scene->addChild(clip);
        Ref<Sprite> s = addSprite(speckled(61, 47), c.position, clip.get());
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        s->setBlendMode(c.blend);
        renderer->setDrawingForSdl(false);
        step();
        const std::vector<Uint8> bySdl = frame();
        renderer->setDrawingForSdl(true);
        step();
        EXPECT_EQ(renderer->getLastFrameStats().stretched, 1);
        EXPECT_TRUE(frame() == bySdl);
        ASSERT_EQ(scaledCopies(), 0u) << "not kept yet: both frames stretched it";
    }
}

TEST_F(ScaledPictures, OnlyAPictureKeptAtOneScaledSizeIsScaledAhead) {
    Ref<Sprite> growing = addSprite(speckled(40, 40), {200, 200});
    addSprite(speckled(40, 40), {400, 200}); // its own size: nothing to scale
    Ref<Sprite> sharp = addSprite(speckled(40, 40), {200, 400});
    sharp->getTexture()->setSmoothScaling(false);
    sharp->setScale(1.5f);
    for (int i = 0; i < 5; ++i) {
        growing->setScale(1.1f + 0.1f * static_cast<float>(i));
        step();
    }
    EXPECT_EQ(scaledCopies(), 0u);
    growing->setScale(1.1f);
    step(ScaledPictureCache::kSteadyFrames + 1);
    EXPECT_EQ(scaledCopies(), 1u);
}

TEST_F(ScaledPictures, APictureZoomingFarPastTheViewIsCutToItAndOneHeldStillIsNot) {
    // Two screens wide: SDL would scale all of it to show a half.
    Ref<Sprite> wide = addSprite(speckled(640, 400), {320, 568});
    wide->setScale(2.0f);
    step();
    EXPECT_EQ(renderer->getLastFrameStats().clipped, 0) << "the first frame does not know it zooms";
    for (int i = 1; i <= 3; ++i) {
        wide->setScale(2.0f - 0.05f * static_cast<float>(i));
        step();
        EXPECT_EQ(renderer->getLastFrameStats().clipped, 1) << "zoom frame " << i;
    }
    step(ScaledPictureCache::kSteadyFrames + 1);
    EXPECT_EQ(renderer->getLastFrameStats().clipped, 0) << "held still, it keeps SDL's pixels";
    EXPECT_EQ(scaledCopies(), 1u);
}

TEST_F(ScaledPictures, OfTwoSpritesOfOnePictureOnlyTheOneZoomingCountsAsZooming) {
    // Creatures of one kind share a picture: one held still, one growing past the view.
    Ref<Texture> picture = speckled(640, 400);
    Ref<Sprite> still = addSprite(picture, {320, 300});
    still->setScale(1.5f);
    Ref<Sprite> growing = addSprite(picture, {320, 800});
    growing->setScale(2.0f);
    step();
    for (int i = 1; i <= static_cast<int>(ScaledPictureCache::kSteadyFrames) + 1; ++i) {
        growing->setScale(2.0f + 0.05f * static_cast<float>(i));
        step();
        EXPECT_EQ(renderer->getLastFrameStats().clipped, 1) << "zoom frame " << i;
    }
    EXPECT_EQ(scaledCopies(), 1u) << "the still one is kept scaled";
}

TEST_F(ScaledPictures, APictureZoomingWellBelowItsSizeIsScaledFromAHalvedCopy) {
    Ref<Sprite> far = addSprite(speckled(400, 300), {320, 568});
    far->setScale(0.3f);
    step();
    EXPECT_EQ(scaledCopies(), 0u);
    far->setScale(0.29f);
    step();
    EXPECT_EQ(scaledCopies(), 1u) << "zooming: halved once (200 x 150 for 116 x 87)";
    EXPECT_EQ(renderer->getLastFrameStats().drawn, 1);
}

TEST_F(ScaledPictures, AnOpaquePictureZoomingPastTheEdgesStillCoversEveryEdgePixel) {
    Ref<Sprite> ground = addSprite(solidTexture(600, 1000, {30, 160, 90, 255}), {320.4f, 567.7f});
    ground->getTexture()->setSmoothScaling(true);
    for (int i = 0; i < 4; ++i) {
        ground->setScale(1.3f - 0.01f * static_cast<float>(i));
        step();
        SCOPED_TRACE(i);
        EXPECT_EQ(scaledCopies(), i == 0 ? 0u : 1u) << "its copy in the output's format, made once";
        for (Vec2 corner : {Vec2(0, 0), Vec2(639, 0), Vec2(0, 1135), Vec2(639, 1135), Vec2(320, 0)}) {
            EXPECT_EQ(at(corner.x, corner.y), (SDL_Color{30, 160, 90, 255})) << corner.x << "," << corner.y;
        }
    }
}

} // namespace
