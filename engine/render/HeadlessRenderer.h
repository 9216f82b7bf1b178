#pragma once

#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

/// A renderer without a window: SDL's software renderer drawing into a surface in memory, with the
/// drawing code of the window. Pixel-exact and repeatable, for tests, screenshots and headless runs.
class HeadlessRenderer : public Renderer {
public:
    /// Null when SDL cannot make the surface or the renderer.
    static std::unique_ptr<HeadlessRenderer> create(int widthPixels, int heightPixels);
    ~HeadlessRenderer() override;

    /// The frame drawn last, y down from the top row; RGBA of each pixel through `readPixel`.
    const SDL_Surface* getSurface() const { return target_.get(); }
    SDL_Color getPixel(int x, int y) const { return readPixel(target_.get(), x, y); }

private:
    HeadlessRenderer(SurfacePtr target, SDL_Renderer* sdl);

    SurfacePtr target_;
};

} // namespace engine
