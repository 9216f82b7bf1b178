/*
 * Clips a textured convex polygon to a box by cutting it against the four edges in turn, each pass
 * taking the previous pass's output. A polygon wholly outside becomes empty and stays so through
 * the remaining passes.
 */
#include "engine/render/PolygonClip.h"

namespace engine {

namespace {

template <class Inside, class Cross>
std::vector<ClipVertex> clipAgainst(const std::vector<ClipVertex>& in, Inside inside, Cross crossing) {
    std::vector<ClipVertex> out;
    if (in.empty()) {
        return out;
    }
    out.reserve(in.size() + 2);
    // Starting from the last corner makes the first step test the closing edge.
    ClipVertex prev = in.back();
    bool prevIn = inside(prev);
    for (const ClipVertex& cur : in) {
        bool curIn = inside(cur);
        // The crossing is pushed before the current corner, which keeps the corners in order
        // around the outline.
        if (curIn != prevIn) {
            out.push_back(crossing(prev, cur));
        }
        if (curIn) {
            out.push_back(cur);
        }
        prev = cur;
        prevIn = curIn;
    }
    return out;
}

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

} // namespace

std::vector<ClipVertex> clipConvexPolygon(const std::vector<ClipVertex>& polygon, double minX, double minY,
                                          double maxX, double maxY) {
    auto atX = [](double edge) {
        // Called only when a and b lie on different sides of the edge, so the divisor is not zero.
        // From x = -10 to 30 with the edge at 0, t is 0.25.
        return [edge](const ClipVertex& a, const ClipVertex& b) {
            return lerp(a, b, (edge - a.x) / (b.x - a.x));
        };
    };
    auto atY = [](double edge) {
        return [edge](const ClipVertex& a, const ClipVertex& b) {
            return lerp(a, b, (edge - a.y) / (b.y - a.y));
        };
    };
    std::vector<ClipVertex> p = polygon;
    p = clipAgainst(
        p, [&](const ClipVertex& v) { return v.x >= minX; }, atX(minX));
    p = clipAgainst(
        p, [&](const ClipVertex& v) { return v.x <= maxX; }, atX(maxX));
    p = clipAgainst(
        p, [&](const ClipVertex& v) { return v.y >= minY; }, atY(minY));
    p = clipAgainst(
        p, [&](const ClipVertex& v) { return v.y <= maxY; }, atY(maxY));
    return p;
}

} // namespace engine
