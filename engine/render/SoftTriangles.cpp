#include "engine/render/SoftTriangles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine::soft_triangles {

namespace {

/// A corner as SDL keeps it: x, y in half pixels of the output (whole pixels doubled), u, v in texels.
struct Corner {
    int x, y;
    int u, v;
};

// SDL keeps corners in fixed point with one bit below the pixel.
constexpr int kFixedBits = 1;
constexpr int kMaxCoordinate = 1 << 14;

// Twice the signed area of a, b, c (SDL's "cross product AB x AC").
int cross(const Corner& a, const Corner& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Pixels on a top or left edge belong to the triangle, those on the others to its neighbour.
bool isTopLeft(const Corner& a, const Corner& b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// SDL_IntersectRect: an empty rectangle gives an empty one; rectangles that miss give a negative size.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) {
        return {a.x, a.y, 0, 0};
    }
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::min(a.x + a.w, b.x + b.w) - x0, std::min(a.y + a.h, b.y + b.h) - y0};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A texel coordinate along the span: numerator / area, where the numerator grows by a constant a pixel.
struct Quotient {
    std::int64_t q, r, dq, dr, area;
    void step() {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

Quotient quotient(std::int64_t at, std::int64_t step, std::int64_t area) {
    const std::int64_t dq = floorDiv(step, area);
    return {at / area, at % area, dq, step - dq * area, area};
}

struct Shifts {
    int r, g, b, a;
    bool alpha;
};

Shifts shiftsOf(const SDL_PixelFormat& f) {
    return {f.Rshift, f.Gshift, f.Bshift, f.Ashift, f.Amask != 0};
}

/// A run of pixels inside a triangle, in one row.
struct Span {
    const std::uint8_t* texels;
    int pitch;
    Shifts in, to;
    SDL_Color color;
    std::uint8_t* out;
    int count;
};

// SDL's per-pixel blend, with its rounding: tint, fade, premultiply, blend, each step divided by 255.
// Multiplying by 255 and dividing by it again changes nothing, so an untinted or opaque texel needs no
// case of its own.
// `Common`: the picture's bytes in the order r, g, b, a, into an output of 0xXXRRGGBB: shifts known ahead.
template <SDL_BlendMode Blend, bool OutAlpha, bool Common>
void blendSpan(const Span& span, Quotient& u, Quotient& v) {
    Span s = span;
    if constexpr (Common) {
        s.in = {0, 8, 16, 24, true};
        s.to = {16, 8, 0, 24, OutAlpha};
    }
    const std::uint32_t cr = s.color.r, cg = s.color.g, cb = s.color.b, ca = s.color.a;
    // An output without alpha gets that byte cleared, as SDL's pixel code writes it.
    const std::uint32_t kept = OutAlpha ? ~0u : (255u << s.to.r) | (255u << s.to.g) | (255u << s.to.b);
    for (int i = 0; i < s.count; ++i) {
        std::uint32_t texel, pixel;
        std::memcpy(&texel, s.texels + static_cast<std::ptrdiff_t>(v.q) * s.pitch + 4 * u.q, 4);
        u.step(), v.step();
        std::uint8_t* at = s.out + 4 * i;
        std::memcpy(&pixel, at, 4);
        std::uint32_t sa = (texel >> s.in.a) & 255;
        if (Blend != SDL_BLENDMODE_NONE && sa == 0) {
            // Premultiplied to nothing: blending or adding it leaves the pixel as it is.
            pixel &= kept;
        } else {
            std::uint32_t sr = ((texel >> s.in.r) & 255) * cr / 255,
                          sg = ((texel >> s.in.g) & 255) * cg / 255,
                          sb = ((texel >> s.in.b) & 255) * cb / 255;
            sa = sa * ca / 255;
            std::uint32_t dr = sr, dg = sg, db = sb, da = sa;
            if constexpr (Blend != SDL_BLENDMODE_NONE) {
                sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
                dr = (pixel >> s.to.r) & 255, dg = (pixel >> s.to.g) & 255, db = (pixel >> s.to.b) & 255;
                da = OutAlpha ? (pixel >> s.to.a) & 255 : 255;
            }
            if constexpr (Blend == SDL_BLENDMODE_BLEND) {
                dr = sr + (255 - sa) * dr / 255, dg = sg + (255 - sa) * dg / 255,
                db = sb + (255 - sa) * db / 255;
                da = sa + (255 - sa) * da / 255;
            } else if constexpr (Blend == SDL_BLENDMODE_ADD) {
                dr = std::min(255u, sr + dr), dg = std::min(255u, sg + dg), db = std::min(255u, sb + db);
            }
            pixel = (dr << s.to.r) | (dg << s.to.g) | (db << s.to.b) | (OutAlpha ? da << s.to.a : 0);
        }
        std::memcpy(at, &pixel, 4);
    }
}

template <bool OutAlpha, bool Common>
void drawSpan(const Span& s, SDL_BlendMode blend, Quotient& u, Quotient& v) {
    switch (blend) {
    case SDL_BLENDMODE_BLEND:
        blendSpan<SDL_BLENDMODE_BLEND, OutAlpha, Common>(s, u, v);
        break;
    case SDL_BLENDMODE_ADD:
        blendSpan<SDL_BLENDMODE_ADD, OutAlpha, Common>(s, u, v);
        break;
    default:
        blendSpan<SDL_BLENDMODE_NONE, OutAlpha, Common>(s, u, v);
        break;
    }
}

bool isCommon(const Shifts& in, const Shifts& to) {
    return in.r == 0 && in.g == 8 && in.b == 16 && in.a == 24 && to.r == 16 && to.g == 8 && to.b == 0 &&
           (!to.alpha || to.a == 24);
}

// Corners beyond which SDL's arithmetic would overflow.
bool fits(const Corner& c) {
    return std::abs(c.x) < kMaxCoordinate && std::abs(c.y) < kMaxCoordinate && c.u >= 0 && c.v >= 0 &&
           c.u < kMaxCoordinate && c.v < kMaxCoordinate;
}

// One triangle of picture `texels` between the corners into `out`, within `clip` (output pixels), tinted
// by `color`. For formats `canDraw` takes, corners that fit, and triangles SDL samples inside the picture.
void draw(const void* texels, int pitch, const SDL_PixelFormat& format, Corner c0, Corner c1, Corner c2,
          SDL_Color color, SDL_BlendMode blend, SDL_Surface& out, const SDL_Rect& clip) {
    int area = cross(c0, c1, c2.x, c2.y);
    if (area == 0) {
        return;
    }
    const int minX = std::min({c0.x, c1.x, c2.x}), maxX = std::max({c0.x, c1.x, c2.x});
    const int minY = std::min({c0.y, c1.y, c2.y}), maxY = std::max({c0.y, c1.y, c2.y});
    SDL_Rect box{minX >> kFixedBits, minY >> kFixedBits, (maxX - minX) >> kFixedBits,
                 (maxY - minY) >> kFixedBits};
    // Texel coordinates reach their maximum included: SDL takes one off those at it.
    const int maxU = std::max({c0.u, c1.u, c2.u}), maxV = std::max({c0.v, c1.v, c2.v});
    if (maxU - std::min({c0.u, c1.u, c2.u}) > 0) {
        for (Corner* c : {&c0, &c1, &c2}) {
            c->u -= c->u == maxU ? 1 : 0;
        }
    }
    if (maxV - std::min({c0.v, c1.v, c2.v}) > 0) {
        for (Corner* c : {&c0, &c1, &c2}) {
            c->v -= c->v == maxV ? 1 : 0;
        }
    }
    box = intersect(intersect(box, {0, 0, out.w, out.h}), clip);
    if (box.w <= 0 || box.h <= 0) {
        return;
    }
    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    // Each edge function's step a pixel across and down.
    const int across0 = sign * ((c1.y - c2.y) << kFixedBits), down0 = sign * ((c2.x - c1.x) << kFixedBits);
    const int across1 = sign * ((c2.y - c0.y) << kFixedBits), down1 = sign * ((c0.x - c2.x) << kFixedBits);
    const int across2 = sign * ((c0.y - c1.y) << kFixedBits), down2 = sign * ((c1.x - c0.x) << kFixedBits);
    // At the middle of the box's first pixel.
    const int px = (box.x << kFixedBits) + 1, py = (box.y << kFixedBits) + 1;
    int row0 = sign * cross(c1, c2, px, py), row1 = sign * cross(c2, c0, px, py),
        row2 = sign * cross(c0, c1, px, py);
    const int bias0 = isTopLeft(c1, c2, clockwise) ? 0 : -1;
    const int bias1 = isTopLeft(c2, c0, clockwise) ? 0 : -1;
    const int bias2 = isTopLeft(c0, c1, clockwise) ? 0 : -1;
    const int u20 = c0.u - c2.u, u21 = c1.u - c2.u, v20 = c0.v - c2.v, v21 = c1.v - c2.v;
    const std::int64_t u2Area = static_cast<std::int64_t>(c2.u) * area,
                       v2Area = static_cast<std::int64_t>(c2.v) * area;
    const std::int64_t uStep =
        static_cast<std::int64_t>(across0) * u20 + static_cast<std::int64_t>(across1) * u21;
    const std::int64_t vStep =
        static_cast<std::int64_t>(across0) * v20 + static_cast<std::int64_t>(across1) * v21;

    const Shifts in = shiftsOf(format), to = shiftsOf(*out.format);
    const bool common = isCommon(in, to);
    const auto* source = static_cast<const std::uint8_t*>(texels);
    auto* line =
        static_cast<std::uint8_t*>(out.pixels) + static_cast<std::ptrdiff_t>(box.y) * out.pitch + 4 * box.x;

    for (int y = 0; y < box.h; ++y, line += out.pitch, row0 += down0, row1 += down1, row2 += down2) {
        // The pixels inside: where each edge function (plus its bias) stays at or above zero.
        std::int64_t from = 0, end = box.w;
        const std::int64_t rows[3] = {row0, row1, row2}, steps[3] = {across0, across1, across2};
        const int biases[3] = {bias0, bias1, bias2};
        for (int e = 0; e < 3 && from < end; ++e) {
            const std::int64_t at = rows[e] + biases[e];
            if (steps[e] > 0) {
                from = std::max(from, -floorDiv(at, steps[e]));
            } else if (steps[e] < 0) {
                end = std::min(end, floorDiv(at, -steps[e]) + 1);
            } else if (at < 0) {
                end = from;
            }
        }
        if (from >= end) {
            continue;
        }
        const std::int64_t w0 = row0 + from * across0, w1 = row1 + from * across1;
        const std::int64_t uAt = w0 * u20 + w1 * u21 + u2Area, vAt = w0 * v20 + w1 * v21 + v2Area;
        // Inside, each numerator is the corners' texel coordinates weighed by non-negative edge functions
        // that add up to the area: never negative, so SDL's division rounds down, as the steps do.
        Quotient u = quotient(uAt, uStep, area), v = quotient(vAt, vStep, area);
        Span span{source, pitch, in, to, color, line + 4 * from, static_cast<int>(end - from)};
        if (common) {
            to.alpha ? drawSpan<true, true>(span, blend, u, v) : drawSpan<false, true>(span, blend, u, v);
        } else {
            to.alpha ? drawSpan<true, false>(span, blend, u, v) : drawSpan<false, false>(span, blend, u, v);
        }
    }
}

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// SDL's software path looks at each triangle with the one before: two sharing an edge that form an
// upright rectangle, tinted alike, go as one rectangle copy instead.
bool formsRectangle(const SDL_Vertex* v, const int previous[3], const int current[3]) {
    int shared = 0;
    for (int j = 0; j < 3; ++j) {
        shared += previous[j] == current[0] || previous[j] == current[1] || previous[j] == current[2];
    }
    if (shared != 2) {
        return false;
    }
    const auto x = [v](int k) { return v[k].position.x; };
    const auto y = [v](int k) { return v[k].position.y; };
    const int k0 = current[0], k1 = current[1], k2 = current[2];
    // Its top-left and bottom-right corners, found as SDL finds them.
    int a, b;
    if (x(k0) <= x(k1) && y(k0) <= y(k1)) {
        a = x(k0) <= x(k2) && y(k0) <= y(k2) ? k0 : k2;
    } else {
        a = x(k1) <= x(k2) && y(k1) <= y(k2) ? k1 : k2;
    }
    if (x(k0) >= x(k1) && y(k0) >= y(k1)) {
        b = x(k0) >= x(k2) && y(k0) >= y(k2) ? k0 : k2;
    } else {
        b = x(k1) >= x(k2) && y(k1) >= y(k2) ? k1 : k2;
    }
    const int c = k0 != a && k0 != b ? k0 : k1 != a && k1 != b ? k1 : k2;
    const int c2 = previous[0] != a && previous[0] != b   ? previous[0]
                   : previous[1] != a && previous[1] != b ? previous[1]
                                                          : previous[2];
    const auto rightAngled = [&](int third) {
        return (x(a) == x(third) && y(b) == y(third)) || (y(a) == y(third) && x(b) == x(third));
    };
    return rightAngled(c) && rightAngled(c2) && sameColor(v[a].color, v[b].color) &&
           sameColor(v[a].color, v[c].color) && sameColor(v[a].color, v[c2].color);
}

// Where SDL's arithmetic goes astray, which this does not follow: a triangle whose corners all lie on the
// picture's right (or bottom) edge, one past its last texel, makes it read outside the picture, and one
// whose area times a texel coordinate passes an int's range makes it wrap.
bool strays(const std::vector<Corner>& corners, const int triangle[3], int width, int height) {
    const Corner& a = corners[static_cast<std::size_t>(triangle[0])];
    const Corner& b = corners[static_cast<std::size_t>(triangle[1])];
    const Corner& c = corners[static_cast<std::size_t>(triangle[2])];
    const std::int64_t area = std::abs(static_cast<std::int64_t>(cross(a, b, c.x, c.y)));
    const std::int64_t texels = std::max({a.u, b.u, c.u, a.v, b.v, c.v});
    return (a.u == width && b.u == width && c.u == width) ||
           (a.v == height && b.v == height && c.v == height) || area * texels > INT32_MAX;
}

} // namespace

bool canDraw(const SDL_PixelFormat& texels, const SDL_PixelFormat& out, SDL_BlendMode blend) {
    auto eightBits = [](const SDL_PixelFormat& f) {
        return f.BytesPerPixel == 4 && f.format != SDL_PIXELFORMAT_ARGB2101010 && f.Rloss == 0 &&
               f.Gloss == 0 && f.Bloss == 0 && (f.Amask == 0 || f.Aloss == 0);
    };
    return eightBits(texels) && texels.Amask != 0 && eightBits(out) &&
           (blend == SDL_BLENDMODE_NONE || blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD);
}
bool drawGeometry(const Picture& picture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount, SDL_BlendMode blend, SDL_Surface& out, const SDL_Rect& clip,
                  SDL_Point viewport) {
    if (vertexCount < 3 || indexCount % 3 != 0 || !canDraw(*picture.format, *out.format, blend)) {
        return false;
    }
    std::vector<Corner> corners(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_Vertex& v = vertices[i];
        if (!(v.tex_coord.x >= 0 && v.tex_coord.y >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y <= 1) ||
            !sameColor(v.color, vertices[0].color) || !(std::abs(v.position.x) < kMaxCoordinate) ||
            !(std::abs(v.position.y) < kMaxCoordinate)) {
            return false;
        }
        // As SDL queues them: cut toward zero, then in its fixed point, then moved by the viewport.
        Corner& c = corners[static_cast<std::size_t>(i)];
        c = {(static_cast<int>(v.position.x) << kFixedBits) + (viewport.x << kFixedBits),
             (static_cast<int>(v.position.y) << kFixedBits) + (viewport.y << kFixedBits),
             static_cast<int>(v.tex_coord.x * static_cast<float>(picture.width)),
             static_cast<int>(v.tex_coord.y * static_cast<float>(picture.height))};
        if (!fits(c)) {
            return false;
        }
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            return false;
        }
    }
    for (int i = 0; i < indexCount; i += 3) {
        if ((i >= 3 && formsRectangle(vertices, indices + i - 3, indices + i)) ||
            strays(corners, indices + i, picture.width, picture.height)) {
            return false;
        }
    }
    for (int i = 0; i < indexCount; i += 3) {
        draw(picture.texels, picture.pitch, *picture.format, corners[static_cast<std::size_t>(indices[i])],
             corners[static_cast<std::size_t>(indices[i + 1])],
             corners[static_cast<std::size_t>(indices[i + 2])], vertices[0].color, blend, out, clip);
    }
    return true;
}

} // namespace engine::soft_triangles
