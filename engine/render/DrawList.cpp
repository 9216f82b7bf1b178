/*
 * Collects a frame's draws as commands, each with the output box it may touch, and then marks
 * those buried under later opaque pixels. Vertices, indices, fills and clips go into shared arrays
 * that commands refer to by position. Boxes are cut to the output size and to the clip in force
 * when a draw is added, so begin and setClip must come before the draws they apply to. Adding
 * copies also sums the area of those able to hide others, and markHidden uses that sum to decide
 * whether a search from the last draw to the first is worthwhile.
 */
#include "engine/render/DrawList.h"

#include "engine/render/AlphaRuns.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Where the source columns of an exact copy land in the output, cut to its bounds.
struct Columns {
    int sourceBegin, sourceEnd, offset, minX, maxX;
    bool mirrored;

    explicit Columns(const DrawList::Command& c)
        : sourceBegin(c.source.x), sourceEnd(c.source.x + c.source.w), minX(c.bounds.x),
          maxX(c.bounds.x + c.bounds.w), mirrored((c.flip & SDL_FLIP_HORIZONTAL) != 0) {
        const int outputX = static_cast<int>(c.destination.x);
        // Mirrored, source columns count down from the right edge. With source columns 10 to 14
        // (end excluded) drawn at x 100, the offset is 114, so the run [10, 12) lands on [102,
        // 104).
        offset = mirrored ? outputX + sourceEnd : outputX - sourceBegin;
    }
    // Output columns [x0, x1) of a run of source columns; x0 >= x1 when it misses the source.
    void place(AlphaRuns::Run run, int& x0, int& x1) const {
        // Cut to the source first: a row's run spans the whole picture and may reach into a
        // neighbouring region that this copy does not draw.
        const int begin = std::max<int>(run.begin, sourceBegin), end = std::min<int>(run.end, sourceEnd);
        x0 = std::max(mirrored ? offset - end : offset + begin, minX);
        x1 = std::min(mirrored ? offset - begin : offset + end, maxX);
    }
};

// The rows of an exact copy's source, from the one that lands on its bounds' top row.
struct Rows {
    int first, step;

    explicit Rows(const DrawList::Command& c) {
        // Rows lost at the top to the clip or the output edge. For source rows 8 to 11 drawn at y
        // -1 with bounds from 0, the offset is 1: the walk starts at row 9 going down, or at row
        // 10 going up when mirrored.
        const int offset = c.bounds.y - static_cast<int>(c.destination.y);
        const bool mirrored = (c.flip & SDL_FLIP_VERTICAL) != 0;
        first = mirrored ? c.source.y + c.source.h - 1 - offset : c.source.y + offset;
        step = mirrored ? -1 : 1;
    }
};

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The box of a picture's region that has any pixel not fully transparent; empty when there is none.
SDL_Rect shownPart(const AlphaRuns& runs, const SDL_Rect& source) {
    // The box starts inside out, so the first row that shows sets all four sides, and a region
    // where nothing shows still has top >= bottom at the end.
    int top = source.y + source.h, bottom = source.y, left = source.x + source.w, right = source.x;
    for (int y = source.y; y < source.y + source.h; ++y) {
        const AlphaRuns::Run shown = runs.row(y).shown;
        const int begin = std::max<int>(shown.begin, source.x);
        const int end = std::min<int>(shown.end, source.x + source.w);
        if (begin < end) {
            top = std::min(top, y), bottom = y + 1;
            left = std::min(left, begin), right = std::max(right, end);
        }
    }
    return top < bottom ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{0, 0, 0, 0};
}

// Only an exact copy blended normally at full opacity hides what is under its opaque pixels; an opaque
// picture copied without blending is all opaque pixels.
bool covers(const DrawList::Command& c) {
    // An exact command also has known alpha runs, which cover() relies on when it reads them.
    return c.exact && (c.blend == SDL_BLENDMODE_BLEND || c.blend == SDL_BLENDMODE_NONE) && c.color.a == 255;
}

// A plain cast rounds towards zero and would turn -0.5 into 0, leaving out the pixel at -1.
int floorInt(double v) {
    return static_cast<int>(std::floor(v));
}

int ceilInt(double v) {
    return static_cast<int>(std::ceil(v));
}

} // namespace

void DrawList::begin(int width, int height) {
    width_ = width;
    height_ = height;
    clear();
}

void DrawList::clear() {
    // The output size and the two settings for hidden draws survive a clear.
    clip_ = -1;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    fills_.clear();
    clips_.clear();
    // The remembered region holds a reference too, so it has to go for the picture to be let go.
    trimmedTexture_ = nullptr;
    coveringArea_ = 0;
}

void DrawList::setClip(const SDL_Rect* clip) {
    if (!clip) {
        clip_ = -1;
        return;
    }
    // Commands keep an index, which stays good when the vector grows and moves its elements.
    clips_.push_back(*clip);
    clip_ = static_cast<int>(clips_.size()) - 1;
}

// A box that misses the clip comes back with a width or height of 0, not a negative one: x 10 to
// 20 against a clip of 30 to 40 gives x 30, width 0.
SDL_Rect DrawList::clipped(int x0, int y0, int x1, int y1) const {
    int minX = 0, minY = 0, maxX = width_, maxY = height_;
    if (clip_ >= 0) {
        const SDL_Rect& c = clips_[static_cast<std::size_t>(clip_)];
        minX = std::max(minX, c.x), minY = std::max(minY, c.y);
        maxX = std::min(maxX, c.x + c.w), maxY = std::min(maxY, c.y + c.h);
    }
    x0 = std::max(x0, minX), y0 = std::max(y0, minY), x1 = std::min(x1, maxX), y1 = std::min(y1, maxY);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect DrawList::around(double minX, double minY, double maxX, double maxY) const {
    constexpr double kFar = 1e7; // beyond, the box is the whole output: no int overflows
    // Written as negated tests so that a NaN fails them as well. A draw without vertices or fills
    // arrives with its minimum above its maximum and also gets the whole clipped output, which
    // errs towards keeping it.
    if (!(minX <= maxX && minY <= maxY) ||
        !(std::abs(minX) < kFar && std::abs(maxX) < kFar && std::abs(minY) < kFar && std::abs(maxY) < kFar)) {
        return clipped(0, 0, width_, height_);
    }
    // A pixel of margin for whatever rounding SDL does at the edges.
    return clipped(floorInt(minX) - 1, floorInt(minY) - 1, ceilInt(maxX) + 1, ceilInt(maxY) + 1);
}

bool DrawList::addCopy(Texture& texture, SDL_Rect source, SDL_FRect destination, SDL_Color color,
                       SDL_BlendMode blend, SDL_ScaleMode scale, SDL_RendererFlip flip, double angle,
                       bool filterFree, bool resizing) {
    // The source must lie inside the texture because its rows are later looked up in the alpha
    // runs, and the limit on the position keeps the casts to int in range.
    const bool exact =
        filterFree && angle == 0 && destination.w == static_cast<float>(source.w) &&
        destination.h == static_cast<float>(source.h) && destination.x == std::floor(destination.x) &&
        destination.y == std::floor(destination.y) && std::abs(destination.x) < 1e7f &&
        std::abs(destination.y) < 1e7f && source.x >= 0 && source.y >= 0 &&
        source.x + source.w <= texture.getPixelsWide() && source.y + source.h <= texture.getPixelsHigh();
    const AlphaRuns& runs = texture.getAlphaRuns();
    if (exact && leaveOutHidden_ && runs.isKnown() && flip == SDL_FLIP_NONE) {
        // Texels of alpha 0 change nothing under either blend: the copy goes without them. Not for a
        // mirrored copy, whose soft edges SDL's software renderer blends a shade differently when cut.
        if (trimmedTexture_.get() != &texture || !sameRect(trimmedFrom_, source)) {
            trimmedTexture_ = Ref<Texture>(&texture);
            trimmedFrom_ = source;
            trimmedTo_ = shownPart(runs, source);
        }
        // Leaves before anything is recorded, so neither the command list nor the covering area
        // changes.
        if (trimmedTo_.w == 0) {
            return false;
        }
        // The destination moves by the margin cut off, so the remaining texels land where they
        // did. A 32 x 32 source at (0, 0) drawn at (100, 50) and trimmed to 20 x 18 at (4, 6) is
        // drawn at (104, 56).
        const int left = trimmedTo_.x, top = trimmedTo_.y;
        destination.x += static_cast<float>(left - source.x);
        destination.y += static_cast<float>(top - source.y);
        source = trimmedTo_;
        destination.w = static_cast<float>(source.w);
        destination.h = static_cast<float>(source.h);
    }
    Command c;
    c.kind = Kind::Copy;
    // Stricter than the local flag: isHidden() and cover() read the runs of exact commands, so
    // these must be known.
    c.exact = exact && runs.isKnown();
    c.resizing = resizing;
    c.flip = flip;
    c.blend = blend;
    c.scale = scale;
    c.color = color;
    c.clip = clip_;
    c.texture = Ref<Texture>(&texture);
    c.source = source;
    c.destination = destination;
    c.angle = angle;
    if (c.exact) {
        const int x = static_cast<int>(destination.x), y = static_cast<int>(destination.y);
        c.bounds = clipped(x, y, x + source.w, y + source.h);
    } else {
        // Turned about its centre, it stays within the circle through its corners.
        const double cx = double(destination.x) + destination.w / 2.0;
        const double cy = double(destination.y) + destination.h / 2.0;
        // A 30 x 40 copy that is turned gets a radius of 25, hence a 50 x 50 box whatever the
        // angle.
        const double rx =
            angle == 0 ? destination.w / 2.0 : std::hypot(double(destination.w), double(destination.h)) / 2;
        const double ry = angle == 0 ? destination.h / 2.0 : rx;
        c.bounds = around(cx - rx, cy - ry, cx + rx, cy + ry);
    }
    if (covers(c)) {
        // Counts whole boxes, transparent pixels and overlaps included. It is only an estimate for
        // markHidden(), not proof that anything is hidden.
        coveringArea_ += static_cast<std::int64_t>(c.bounds.w) * c.bounds.h;
    }
    commands_.push_back(std::move(c));
    return true;
}

void DrawList::addGeometry(Texture* texture, SDL_BlendMode blend, SDL_ScaleMode scale,
                           const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    Command c;
    c.kind = Kind::Geometry;
    c.blend = blend;
    c.scale = scale;
    c.clip = clip_;
    c.texture = Ref<Texture>(texture);
    // Taken before the insert below, so it is the position of this draw's first vertex. The
    // indices are stored unchanged and still count from that vertex, not from the start of the
    // shared array.
    c.first = static_cast<int>(vertices_.size());
    c.count = vertexCount;
    c.firstIndex = static_cast<int>(indices_.size());
    c.indexCount = indexCount;
    // Beyond the range of a float, so any finite vertex replaces them.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_FPoint p = vertices[i].position;
        minX = std::min(minX, double(p.x)), maxX = std::max(maxX, double(p.x));
        minY = std::min(minY, double(p.y)), maxY = std::max(maxY, double(p.y));
    }
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
    c.bounds = around(minX, minY, maxX, maxY);
    commands_.push_back(std::move(c));
}

void DrawList::addFills(SDL_BlendMode blend, const std::vector<Fill>& fills) {
    Command c;
    c.kind = Kind::Fills;
    c.blend = blend;
    c.clip = clip_;
    c.first = static_cast<int>(fills_.size());
    c.count = static_cast<int>(fills.size());
    // One box encloses all the fills, gaps included, so the group is hidden only when the gaps are
    // covered too.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Fill& f : fills) {
        minX = std::min(minX, double(f.rect.x)), maxX = std::max(maxX, double(f.rect.x) + f.rect.w);
        minY = std::min(minY, double(f.rect.y)), maxY = std::max(maxY, double(f.rect.y) + f.rect.h);
    }
    fills_.insert(fills_.end(), fills.begin(), fills.end());
    c.bounds = around(minX, minY, maxX, maxY);
    commands_.push_back(std::move(c));
}

int DrawList::markHidden() {
    const double outputArea = static_cast<double>(width_) * height_;
    // With a minimum depth of 4, a 640 x 480 output needs 1,228,800 covering pixels before the
    // search starts.
    if (!leaveOutHidden_ || static_cast<double>(coveringArea_) < minimumDepth_ * outputArea) {
        return 0;
    }
    mask_.reset(width_, height_);
    int hidden = 0;
    // Going backwards, the mask holds only opaque pixels of draws that come later than the one
    // being tested. Testing must precede covering, or a copy would hide itself.
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        if (!mask_.isEmpty() && isHidden(*it)) {
            // A hidden draw need not be added to the mask, as the pixels it shows are already
            // covered there.
            it->hidden = true;
            ++hidden;
        } else if (covers(*it)) {
            cover(*it);
        }
    }
    return hidden;
}

bool DrawList::isHidden(const Command& c) const {
    const SDL_Rect& b = c.bounds;
    if (!c.exact) {
        // Which pixels change inside the box is not known here, so the whole box has to be
        // covered. A box without rows counts as hidden.
        for (int y = b.y; y < b.y + b.h; ++y) {
            if (!mask_.isCovered(y, b.x, b.x + b.w)) {
                return false;
            }
        }
        return true;
    }
    const AlphaRuns& runs = c.texture->getAlphaRuns();
    const Columns columns(c);
    const Rows rows(c);
    for (int y = b.y, row = rows.first; y < b.y + b.h; ++y, row += rows.step) {
        int x0, x1;
        // Only the span that shows has to be covered; transparent margins at the row's ends may
        // lie over bare output.
        columns.place(runs.row(row).shown, x0, x1);
        if (!mask_.isCovered(y, x0, x1)) {
            return false;
        }
    }
    return true;
}

// Call only for commands that pass covers(), which have a texture with known runs. Only fully
// opaque runs enter the mask, since what lies below soft pixels still shows through.
void DrawList::cover(const Command& c) {
    const SDL_Rect& b = c.bounds;
    const AlphaRuns& runs = c.texture->getAlphaRuns();
    const Columns columns(c);
    const Rows rows(c);
    for (int y = b.y, row = rows.first; y < b.y + b.h; ++y, row += rows.step) {
        const AlphaRuns::Row& r = runs.row(row);
        int x0, x1;
        columns.place(r.opaque[0], x0, x1);
        mask_.cover(y, x0, x1);
        columns.place(r.opaque[1], x0, x1);
        mask_.cover(y, x0, x1);
    }
}

} // namespace engine
