#pragma once

#include "engine/render/PolygonClip.h"

#include <SDL2/SDL_render.h>
#include <vector>

namespace engine {

/// How to draw a textured quad that is a rectangle on the screen with the picture upright, turned by a
/// quarter, half or three quarters, or mirrored: as one SDL copy, or, when the picture is zoomed so far
/// that one texel covers more than `maxTexelPixels`, as flat fills of the few texels in view (a copy
/// that large would make SDL scale the picture into a temporary of that size).
struct RectCopyPlan {
    enum class Kind { None, Copy, TexelFills };
    struct TexelFill {
        int u, v;
        SDL_FRect rect;
    };

    Kind kind = Kind::None;
    SDL_Rect source{};
    SDL_FRect destination{};
    /// Clockwise degrees SDL turns `destination` by, about its centre: 0 or 90.
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::vector<TexelFill> fills;
};

/// `corners`: bottom-left, bottom-right, top-right, top-left of the quad (or any rectangle after
/// clipping), in pixels with y down, texture coordinates 0..1. `clip`: the visible box. With
/// `wasCut` the quad was cut to the box: the source widens to whole texels and the copy reaches past the
/// box by less than a texel. Without it only a source of whole texels is copied. None when the quad is
/// no such rectangle.
RectCopyPlan planRectCopy(const std::vector<ClipVertex>& corners, int textureWidth, int textureHeight,
                          double clipMinX, double clipMinY, double clipMaxX, double clipMaxY, bool wasCut,
                          double maxTexelPixels);

} // namespace engine
