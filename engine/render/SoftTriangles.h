#pragma once

#include <SDL2/SDL.h>

namespace engine {

/// Textured triangles drawn into a surface with the pixels SDL's software renderer gives them: its
/// corners cut to whole pixels and texels, its rasterizing rules, its texel lookups and its per-pixel
/// blend. SDL reads every pixel of a triangle's bounding box through its general pixel code, two 64-bit
/// divisions a pixel; this walks only the pixels inside, in steps.
namespace soft_triangles {

/// Whether pictures of `texels`' format can be drawn into `out` so: four bytes a pixel on both sides,
/// eight bits a channel, the picture with alpha; blended, added or copied.
bool canDraw(const SDL_PixelFormat& texels, const SDL_PixelFormat& out, SDL_BlendMode blend);

/// A picture's pixels, as locked.
struct Picture {
    const void* texels;
    int pitch, width, height;
    const SDL_PixelFormat* format;
};

/// Draws SDL_RenderGeometry's triangles (`indices`, three a triangle, into `vertices`) of `picture` into
/// `out` within `clip`, the viewport's top-left at `viewport`, as the software renderer does. False,
/// with nothing drawn, where SDL would do otherwise than draw each triangle so: it refuses the vertices,
/// it copies two triangles forming an upright rectangle as a rectangle, their corners tint them
/// differently, its arithmetic goes astray (reading outside the picture, wrapping, corners far off),
/// or `canDraw` says no.
bool drawGeometry(const Picture& picture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount, SDL_BlendMode blend, SDL_Surface& out, const SDL_Rect& clip,
                  SDL_Point viewport);

} // namespace soft_triangles
} // namespace engine
