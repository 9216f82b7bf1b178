#pragma once

#include <SDL2/SDL.h>
#include <memory>

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
/// An owned SDL surface.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// A new RGBA surface (bytes in the order r, g, b, a) cleared to transparent, or null.
SurfacePtr createRgbaSurface(int width, int height);

/// The surface converted to RGBA byte order; the input is left alone. Null when SDL fails.
SurfacePtr convertToRgba(const SDL_Surface* surface);

/// Reads pixel (x, y), y down from the top row, of any 32-bit surface.
SDL_Color readPixel(const SDL_Surface* surface, int x, int y);

} // namespace engine
