/*
 * Makes, converts and reads the SDL surfaces that textures are built on, with ownership handed out
 * through SurfacePtr.
 */
#include "engine/render/SdlHandles.h"

namespace engine {

SurfacePtr createRgbaSurface(int width, int height) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (s) {
        SDL_FillRect(s.get(), nullptr, 0);
    }
    return s;
}

SurfacePtr convertToRgba(const SDL_Surface* surface) {
    if (!surface) {
        return nullptr;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_RGBA32, 0));
}

SDL_Color readPixel(const SDL_Surface* surface, int x, int y) {
    // Bad arguments return this value too, so a caller cannot tell them from a transparent black
    // pixel.
    SDL_Color c{0, 0, 0, 0};
    if (!surface || surface->format->BytesPerPixel != 4 || x < 0 || y < 0 || x >= surface->w ||
        y >= surface->h) {
        return c;
    }
    // Steps by pitch, as rows may be padded; widening y first keeps the product from overflowing
    // int.
    const auto* row =
        static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    Uint32 value;
    SDL_memcpy(&value, row + x * 4, 4);
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

} // namespace engine
