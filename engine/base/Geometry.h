/*
 * Small value types for 2D layout and drawing: vectors, sizes, rectangles, affine transforms and
 * colours. They hold plain numbers and own nothing, and apart from += and -= their operations
 * return new values. Rect derives its edges from origin and size, and its hit tests and
 * AffineTransform::applyToRect build on those edges. Transforms are chained with after, whose
 * argument is applied first.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

/// A point or vector in points, y up.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        float l = length();
        // The zero vector has no direction and stays zero instead of dividing by zero.
        return l > 0 ? *this / l : Vec2{};
    }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

/// An axis-aligned rectangle: origin is the bottom-left corner.
struct Rect {
    Vec2 origin;
    // Not clamped: with a negative width maxX lies left of minX, and containsPoint then holds for
    // no point.
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }

    /// Edges included, as a touch on a button's border still hits it.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // Disjoint only when one lies strictly beyond the other on some axis, so rectangles that
        // share just an edge intersect: x ranges 0..10 and 10..20 do.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

/// A 2D affine transform mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Clockwise in degrees, as the screen shows it with y up.
    static AffineTransform rotationClockwise(float degrees) {
        // Negated because a positive angle turns counterclockwise with y up. For 90 degrees cs is
        // about 0 and sn is -1, so up (0, 1) maps to right (1, 0).
        float r = -degrees * static_cast<float>(M_PI) / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies the linear part only (for vectors).
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    /// `*this` after `first`: (this ∘ first)(p) = this(first(p)).
    constexpr AffineTransform after(const AffineTransform& first) const {
        // The order matters: translation(10, 0).after(scaling(2, 2)) takes (1, 1) to (12, 2),
        // while scaling(2, 2).after(translation(10, 0)) takes it to (22, 2).
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }

    AffineTransform inverted() const {
        float det = a * d - b * c;
        if (det == 0) {
            // A transform that flattens the plane, such as a scale of 0, has no inverse; callers
            // get the identity and no sign of failure.
            return identity();
        }
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is the inverse linear part applied to (-tx, -ty). With a scale of 2 and
        // tx of 10, ia is 0.5 and the new tx is -5, so 14 goes back to 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    /// The axis-aligned bounds of a rectangle after this transform.
    Rect applyToRect(const Rect& r) const {
        // All four corners are needed, since rotation or mirroring can make any of them the
        // extreme. Mirroring x 0..10 with scaling(-1, 1) gives an origin at -10 and a width of 10,
        // still positive. A rotated rectangle gets bounds larger than itself: a unit square at 45
        // degrees is about 1.41 wide.
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                     apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

/// An 8-bit RGB colour.
struct Color3B {
    unsigned char r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    // The defaults give white with alpha at its maximum.
    unsigned char r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

} // namespace engine
