#include "engine/render/RectCopyPlan.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double kPixelTolerance = 1e-3;
constexpr double kTexelTolerance = 1e-3;

bool near(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

// Where screen position p (along one screen axis) falls in texels, and back.
struct AxisMap {
    double origin;   // texel coordinate at the rectangle's low screen edge
    double perPixel; // texels per pixel (negative when mirrored)
    double screenLow;
    double toScreen(double texel) const { return screenLow + (texel - origin) / perPixel; }
};

} // namespace

RectCopyPlan planRectCopy(const std::vector<ClipVertex>& corners, int textureWidth, int textureHeight,
                          double clipMinX, double clipMinY, double clipMaxX, double clipMaxY, bool wasCut,
                          double maxTexelPixels) {
    RectCopyPlan plan;
    if (corners.size() != 4 || textureWidth <= 0 || textureHeight <= 0) {
        return plan;
    }
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const ClipVertex& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    const double w = x1 - x0, h = y1 - y0;
    if (w <= kPixelTolerance || h <= kPixelTolerance) {
        return plan;
    }
    // Every corner must sit on a corner of the bounding box.
    const ClipVertex* at[2][2] = {}; // [bottom][right], y down
    for (const ClipVertex& c : corners) {
        const bool right = near(c.x, x1, kPixelTolerance), bottom = near(c.y, y1, kPixelTolerance);
        if ((!right && !near(c.x, x0, kPixelTolerance)) || (!bottom && !near(c.y, y0, kPixelTolerance))) {
            return plan;
        }
        at[bottom][right] = &c;
    }
    if (!at[0][0] || !at[0][1] || !at[1][0]) {
        return plan;
    }
    // Texels at the top-left corner and their change along the screen's x and y.
    const double au = at[0][0]->u * textureWidth, av = at[0][0]->v * textureHeight;
    const double xu = at[0][1]->u * textureWidth - au, xv = at[0][1]->v * textureHeight - av;
    const double yu = at[1][0]->u * textureWidth - au, yv = at[1][0]->v * textureHeight - av;
    bool quarter;
    AxisMap u, v; // u and v of the texture against screen x or y
    if (near(xv, 0, kTexelTolerance) && near(yu, 0, kTexelTolerance) && !near(xu, 0, kTexelTolerance) &&
        !near(yv, 0, kTexelTolerance)) {
        quarter = false;
        u = {au, xu / w, x0};
        v = {av, yv / h, y0};
    } else if (near(xu, 0, kTexelTolerance) && near(yv, 0, kTexelTolerance) &&
               !near(xv, 0, kTexelTolerance) && !near(yu, 0, kTexelTolerance)) {
        quarter = true; // screen x runs along the texture's v, screen y along its u
        v = {av, xv / w, x0};
        u = {au, yu / h, y0};
    } else {
        return plan;
    }
    const double uExtent = quarter ? h : w, vExtent = quarter ? w : h;
    double u0 = std::min(u.origin, u.origin + u.perPixel * uExtent);
    double u1 = std::max(u.origin, u.origin + u.perPixel * uExtent);
    double v0 = std::min(v.origin, v.origin + v.perPixel * vExtent);
    double v1 = std::max(v.origin, v.origin + v.perPixel * vExtent);
    const bool whole = near(u0, std::round(u0), kTexelTolerance) &&
                       near(u1, std::round(u1), kTexelTolerance) &&
                       near(v0, std::round(v0), kTexelTolerance) && near(v1, std::round(v1), kTexelTolerance);
    if (!whole && !wasCut) {
        return plan; // a part of a texel: only triangles sample it right
    }
    const int su0 = std::clamp(static_cast<int>(std::floor(u0 + kTexelTolerance)), 0, textureWidth);
    const int su1 = std::clamp(static_cast<int>(std::ceil(u1 - kTexelTolerance)), 0, textureWidth);
    const int sv0 = std::clamp(static_cast<int>(std::floor(v0 + kTexelTolerance)), 0, textureHeight);
    const int sv1 = std::clamp(static_cast<int>(std::ceil(v1 - kTexelTolerance)), 0, textureHeight);
    if (su1 <= su0 || sv1 <= sv0) {
        return plan;
    }
    // The screen rectangle of a block of whole texels.
    auto screenRect = [&](double ua, double ub, double va, double vb) {
        double ua_ = u.toScreen(ua), ub_ = u.toScreen(ub), va_ = v.toScreen(va), vb_ = v.toScreen(vb);
        double sx0, sx1, sy0, sy1;
        if (!quarter) {
            sx0 = std::min(ua_, ub_), sx1 = std::max(ua_, ub_), sy0 = std::min(va_, vb_),
            sy1 = std::max(va_, vb_);
        } else {
            sx0 = std::min(va_, vb_), sx1 = std::max(va_, vb_), sy0 = std::min(ua_, ub_),
            sy1 = std::max(ua_, ub_);
        }
        return std::array<double, 4>{sx0, sy0, sx1, sy1};
    };
    const double texelPixels = std::max(std::abs(1 / u.perPixel), std::abs(1 / v.perPixel));
    if (wasCut && texelPixels > maxTexelPixels) {
        plan.kind = RectCopyPlan::Kind::TexelFills;
        for (int tv = sv0; tv < sv1; ++tv) {
            for (int tu = su0; tu < su1; ++tu) {
                auto r = screenRect(tu, tu + 1, tv, tv + 1);
                const double fx0 = std::max(r[0], clipMinX), fy0 = std::max(r[1], clipMinY);
                const double fx1 = std::min(r[2], clipMaxX), fy1 = std::min(r[3], clipMaxY);
                if (fx1 > fx0 && fy1 > fy0) {
                    plan.fills.push_back({tu,
                                          tv,
                                          {static_cast<float>(fx0), static_cast<float>(fy0),
                                           static_cast<float>(fx1 - fx0), static_cast<float>(fy1 - fy0)}});
                }
            }
        }
        return plan;
    }
    auto r = screenRect(su0, su1, sv0, sv1);
    const double cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2;
    double dw = r[2] - r[0], dh = r[3] - r[1];
    int flip = SDL_FLIP_NONE;
    if (!quarter) {
        flip |= u.perPixel < 0 ? SDL_FLIP_HORIZONTAL : 0;
        flip |= v.perPixel < 0 ? SDL_FLIP_VERTICAL : 0;
    } else {
        // SDL draws into the rectangle, then turns it 90 degrees clockwise: its x then runs down the
        // screen and its y to the left. The rectangle handed over is the screen one with sides swapped.
        plan.angle = 90;
        std::swap(dw, dh);
        flip |= u.perPixel < 0 ? SDL_FLIP_HORIZONTAL : 0;
        flip |= v.perPixel > 0 ? SDL_FLIP_VERTICAL : 0;
    }
    plan.kind = RectCopyPlan::Kind::Copy;
    plan.flip = static_cast<SDL_RendererFlip>(flip);
    plan.source = {su0, sv0, su1 - su0, sv1 - sv0};
    plan.destination = {static_cast<float>(cx - dw / 2), static_cast<float>(cy - dh / 2),
                        static_cast<float>(dw), static_cast<float>(dh)};
    return plan;
}

} // namespace engine
