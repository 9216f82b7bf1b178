/*
 * Lets a test draw a scene into memory and read single pixels back. Textures are built from a
 * colour function, sprites made from them go into the scene, and once a step has drawn a frame the
 * pixels are read from the headless renderer that the fixture gave to the controller. Design
 * points have y up while pixel rows run down, so reading a pixel turns y over.
 */
#pragma once

#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

#include <functional>
#include <memory>

namespace render_test {

/// A picture made in memory: `colorAt(x, y)` for every pixel, y down from the top row.
inline engine::Ref<engine::Texture> makeTexture(int w, int h,
                                                const std::function<SDL_Color(int, int)>& colorAt) {
    engine::SurfacePtr s = engine::createRgbaSurface(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which may be more than w * 4, so the row address is counted
        // in bytes.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            SDL_Color c = colorAt(x, y);
            Uint8* p = row + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    engine::Ref<engine::Texture> t = engine::Texture::createWithSurface(std::move(s));
    // Without smoothing, enlarged texels keep their exact colours, which lets tests compare them
    // for equality.
    t->setSmoothScaling(false);
    return t;
}

inline engine::Ref<engine::Texture> solidTexture(int w, int h, SDL_Color c) {
    return makeTexture(w, h, [c](int, int) { return c; });
}

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};

/// The engine fixture drawing into a 640 x 1136 pixel surface: one pixel per design point.
class RenderFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        renderer = engine::HeadlessRenderer::create(640, 1136);
        ASSERT_TRUE(renderer);
        controller().setFrameSize({640, 1136});
        controller().setRenderer(renderer.get());
    }
    void TearDown() override {
        // The controller was given a raw pointer, so it is detached before the renderer is
        // destroyed.
        controller().setRenderer(nullptr);
        EngineFixture::TearDown();
        renderer.reset();
    }

    /// The pixel at a design point (y up), after the last frame.
    SDL_Color at(float x, float y) const {
        // Point y = 0 is the bottom row, 1135, and y = 1135 is row 0.
        return renderer->getPixel(static_cast<int>(x), static_cast<int>(1136 - 1 - y));
    }
    // Without a parent the sprite goes straight into the scene.
    engine::Ref<engine::Sprite> addSprite(engine::Ref<engine::Texture> t, engine::Vec2 position,
                                          engine::Node* parent = nullptr) {
        engine::Ref<engine::Sprite> s = engine::Sprite::createWithTexture(std::move(t));
        s->setPosition(position);
        (parent ? parent : scene.get())->addChild(s);
        return s;
    }

    std::unique_ptr<engine::HeadlessRenderer> renderer;
};

} // namespace render_test

// Stands in the global namespace beside SDL_Color, so that argument-dependent lookup finds it from
// within the test library's templates.
inline bool operator==(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
inline std::ostream& operator<<(std::ostream& os, SDL_Color c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
