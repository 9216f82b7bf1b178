/*
 * Draws the demo's pictures with shape functions and packs them into one texture sheet with its
 * frame list. Each picture is painted on a surface of its own, copied to a fixed place on a 512 x
 * 512 sheet, and described by an entry in the plist text. A shape is a function from a point to
 * coverage, which the painter clamps and blends, so shapes may return values outside 0..1. The
 * copied place and the described rectangle are given separately and have to agree.
 */
#include "DemoSheet.h"

#include "engine/render/SdlHandles.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace demo {

namespace {

using engine::SurfacePtr;

// Paints `shape` (coverage 0..1 at a pixel centre) over the surface in one colour.
void paint(SDL_Surface* s, SDL_Color c, const std::function<double(double, double)>& shape) {
    for (int y = 0; y < s->h; ++y) {
        // Rows are found through pitch, since a surface may pad them. Each pixel is taken as four
        // bytes in the order red, green, blue, alpha.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const double a = std::clamp(shape(x + 0.5, y + 0.5), 0.0, 1.0) * c.a / 255.0;
            // Skipping empty pixels also keeps the division by out below from being by zero, as
            // out is never less than a.
            if (a <= 0) {
                continue;
            }
            Uint8* p = row + x * 4;
            // This is "over" blending with colours not multiplied by alpha. Half coverage on a
            // transparent pixel gives out = 0.5, so the colour stays at full strength and only
            // alpha drops, to 128.
            const double under = p[3] / 255.0, out = a + under * (1 - a);
            for (int k = 0; k < 3; ++k) {
                const Uint8 channel = k == 0 ? c.r : k == 1 ? c.g : c.b;
                p[k] = static_cast<Uint8>(std::lround((channel * a + p[k] * under * (1 - a)) / out));
            }
            p[3] = static_cast<Uint8>(std::lround(out * 255));
        }
    }
}

// An anti-aliased ellipse: coverage from the signed distance to its edge, in pixels.
std::function<double(double, double)> ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        // The distance is exact for a circle and approximate for an ellipse, as it is scaled by
        // the smaller radius. On the edge d is 0 and the coverage 0.5; half a pixel inside it
        // reaches 1.
        const double d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
        return 0.5 - d;
    };
}

// A rounded box, measured as the distance to a core rectangle shrunk by radius on each side. For
// box(0, 0, 220, 80, 20) the point (220, 40) is 20 from the core, so it lies on the edge with
// coverage 0.5. Inside the core the result is 0.5 + radius, so a radius under 0.5 would never give
// full coverage.
std::function<double(double, double)> box(double x0, double y0, double x1, double y1, double radius) {
    return [=](double x, double y) {
        const double qx = std::max(std::abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius), 0.0);
        const double qy = std::max(std::abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius), 0.0);
        return 0.5 - (std::hypot(qx, qy) - radius);
    };
}

// The ball, 120 x 120, mouth open by `open` (0..1).
SurfacePtr ball(double open) {
    SurfacePtr s = engine::createRgbaSurface(120, 120);
    paint(s.get(), {255, 170, 190, 255}, ellipse(60, 64, 52, 50));
    paint(s.get(), {240, 120, 150, 255}, ellipse(44, 40, 11, 9)); // two noses
    paint(s.get(), {240, 120, 150, 255}, ellipse(76, 40, 11, 9));
    paint(s.get(), {40, 30, 40, 255}, ellipse(38, 62, 5, 7));
    paint(s.get(), {40, 30, 40, 255}, ellipse(82, 62, 5, 7));
    // The mouth's half height runs from 3 when closed to 17 when open. It is painted last, over
    // the body.
    paint(s.get(), {150, 40, 60, 255}, ellipse(60, 88, 16, 3 + 14 * open));
    return s;
}

// The arrow as it is shown (100 x 40, pointing right), stored turned 90 degrees clockwise (40 x 100).
SurfacePtr arrowTurned() {
    SurfacePtr s = engine::createRgbaSurface(40, 100);
    // Upright (u right, v down) maps to stored (x, y) = (39 - v, u).
    auto upright = [](double u, double v) {
        // Each term is positive inside one edge, so the minimum is positive only within all four:
        // u from 4 to 70, v from 14 to 26.
        const double shaft = std::min({u - 4, 70 - u, v - 14, 26 - v});
        // A triangle with half height 20 at u = 64, narrowing to its tip at u = 96. It overlaps
        // the shaft by 6 pixels, and the larger of the two values joins them without a seam.
        const double head = std::min(u - 64, 20 * (96 - u) / 32 - std::abs(v - 20));
        return std::clamp(std::max(shaft, head) + 0.5, 0.0, 1.0);
    };
    // At pixel centres 39 - v becomes 40 - x: stored column 0 has its centre at 0.5 and samples v
    // = 39.5, the centre of the bottom row.
    paint(s.get(), {255, 220, 60, 255}, [&](double x, double y) { return upright(y, 40 - x); });
    return s;
}

SurfacePtr button(bool pressed) {
    SurfacePtr s = engine::createRgbaSurface(220, 80);
    paint(s.get(), {30, 60, 120, 255}, box(0, 0, 220, 80, 20));
    // The face is inset by 4 and its radius is 4 smaller than the outer one, so the dark border
    // stays equally wide round the corners.
    paint(s.get(), pressed ? SDL_Color{255, 150, 60, 255} : SDL_Color{90, 170, 255, 255},
          box(4, 4, 216, 76, 16));
    return s;
}

bool blit(SDL_Surface* from, SDL_Surface* to, int x, int y) {
    // With blending off, the source pixels replace those on the sheet, alpha included, so soft
    // edges arrive unchanged.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect at{x, y, from->w, from->h};
    return SDL_BlitSurface(from, nullptr, to, &at) == 0;
}

} // namespace

bool writeDemoSheet(const std::string& folder) {
    SurfacePtr sheet = engine::createRgbaSurface(512, 512);
    std::ostringstream frames;
    // For a rotated frame w and h are the upright size, not the space taken on the sheet: the
    // arrow is listed as 100 x 40 but fills 40 x 100.
    auto frame = [&](const std::string& name, int x, int y, int w, int h, bool rotated, const char* offset,
                     const char* source) {
        frames << "<key>" << name << "</key><dict><key>frame</key><string>{{" << x << "," << y << "},{" << w
               << "," << h << "}}</string><key>rotated</key>" << (rotated ? "<true/>" : "<false/>")
               << "<key>offset</key><string>" << offset << "</string><key>sourceSize</key><string>" << source
               << "</string></dict>\n";
    };
    for (int i = 0; i < 6; ++i) {
        // Open, then close again: 0, 0.4, 0.8, 1, 0.6, 0.2.
        const double open[] = {0, 0.4, 0.8, 1, 0.6, 0.2};
        SurfacePtr b = ball(open[i]);
        // Four balls to a row, with 2 pixels between cells to keep neighbours apart. Ball 5 lands
        // at (124, 124), and the second row ends at y = 244, above everything placed from 250 on.
        const int x = 2 + (i % 4) * 122, y = 2 + (i / 4) * 122;
        blit(b.get(), sheet.get(), x, y);
        // Trimmed from a 140 x 140 source box, sitting 4 points below its centre.
        frame("ball_" + std::to_string(i) + ".png", x, y, 120, 120, false, "{0,-4}", "{140,140}");
    }
    SurfacePtr a = arrowTurned();
    blit(a.get(), sheet.get(), 250, 250);
    frame("arrow.png", 250, 250, 100, 40, true, "{0,0}", "{100,40}");
    for (bool pressed : {false, true}) {
        SurfacePtr b = button(pressed);
        // The buttons fill y 250..330 and 334..414 and end at x = 222, clear of the arrow at 250.
        const int y = pressed ? 334 : 250;
        blit(b.get(), sheet.get(), 2, y);
        frame(pressed ? "button_pressed.png" : "button_normal.png", 2, y, 220, 80, false, "{0,0}",
              "{220,80}");
    }
    const std::string png = folder + "/demo_sheet.png", plist = folder + "/demo_sheet.plist";
    // The picture is saved first, so when that fails this call writes no plist pointing at it.
    if (IMG_SavePNG(sheet.get(), png.c_str()) != 0) {
        std::fprintf(stderr, "demo sheet %s: %s\n", png.c_str(), IMG_GetError());
        return false;
    }
    std::ofstream out(plist);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict>\n<key>frames</key><dict>\n"
        << frames.str()
        << "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>demo_sheet.png</string></dict>\n</dict></plist>\n";
    if (!out) {
        std::fprintf(stderr, "demo sheet %s: cannot be written\n", plist.c_str());
        return false;
    }
    return true;
}

} // namespace demo
