#pragma once

#include <vector>

namespace engine {

/// A corner of a textured polygon in output pixels, with its texture coordinate (0..1).
struct ClipVertex {
    double x, y;
    double u, v;
};

/// Cuts a convex polygon to an axis-aligned box (Sutherland-Hodgman). Texture coordinates are
/// interpolated along the cut edges, which is exact for the affine images of rectangles we draw.
std::vector<ClipVertex> clipConvexPolygon(const std::vector<ClipVertex>& polygon, double minX, double minY,
                                          double maxX, double maxY);

} // namespace engine
