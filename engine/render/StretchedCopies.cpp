/*
 * Works out which pixels of a scaled copy show and produces just those in a streaming scratch
 * texture. The planning step is pure geometry and has two cases, depending on whether the
 * destination reaches past the output. The stretching step turns that plan into locked pixel
 * memory, runs the linear stretch and hands back a pointer to the scratch with the area to copy.
 * Scratch textures are reused by pixel format, so a result has to be drawn before the next stretch
 * overwrites it or a clear destroys it.
 */
#include "engine/render/StretchedCopies.h"

#include "engine/render/LinearStretch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Halves go away from zero: 12.5 becomes 13 and -12.5 becomes -13.
int rounded(double v) {
    return static_cast<int>(std::round(v));
}

// SDL_IntersectRect's arithmetic, which leaves a negative size where the rectangles miss each other.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::min(a.x + a.w, b.x + b.w) - x0, std::min(a.y + a.h, b.y + b.h) - y0};
}

} // namespace

bool StretchedCopies::plan(const SDL_Rect& source, int textureWidth, int textureHeight, const SDL_Rect& to,
                           const SDL_Rect& clip, int outputWidth, int outputHeight, Plan& plan) {
    if ((to.w == source.w && to.h == source.h) || to.w <= 0 || to.h <= 0 || source.w <= 0 || source.h <= 0) {
        return false;
    }
    if (to.x < 0 || to.y < 0 || to.x + to.w > outputWidth || to.y + to.h > outputHeight) {
        // Past the output's edges SDL stretches the whole copy into a temporary and copies the part of it
        // in the clip.
        const SDL_Rect at = intersect(to, clip);
        // The part is the visible rectangle relative to the copy's corner. A copy at x = -10, 100
        // wide, with a clip from 0 to 80 shows at 0 with width 80, and its part starts at 10.
        plan = {source, to.w, to.h, {at.x - to.x, at.y - to.y, at.w, at.h}, at};
        return true;
    }
    // Inside them, its scaling blit cuts the copy to the clip, and stretches the part of the source it
    // rounds the cut to, afresh.
    const double perTexelX = static_cast<double>(to.w) / source.w;
    const double perTexelY = static_cast<double>(to.h) / source.h;
    double sx0 = source.x, sy0 = source.y, sx1 = sx0 + source.w, sy1 = sy0 + source.h;
    double dx0 = to.x, dy0 = to.y, dx1 = dx0 + to.w, dy1 = dy0 + to.h;
    // Source beyond the texture has no pixels, so the destination shrinks with it. With source x =
    // -2 and two output pixels per texel, the left edge moves right by 4.
    if (sx0 < 0) {
        dx0 -= sx0 * perTexelX;
        sx0 = 0;
    }
    if (sx1 > textureWidth) {
        dx1 -= (sx1 - textureWidth) * perTexelX;
        sx1 = textureWidth;
    }
    if (sy0 < 0) {
        dy0 -= sy0 * perTexelY;
        sy0 = 0;
    }
    if (sy1 > textureHeight) {
        dy1 -= (sy1 - textureHeight) * perTexelY;
        sy1 = textureHeight;
    }
    // In the clip's own coordinates, as SDL works, so that the doubles round alike.
    dx0 -= clip.x, dx1 -= clip.x, dy0 -= clip.y, dy1 -= clip.y;
    // Cutting the destination moves the source edge by the same share. A 50-texel source drawn 100
    // wide at x = 10 with the clip starting at 35 loses 25 pixels, so its source starts at 12.5.
    if (dx0 < 0) {
        sx0 -= dx0 / perTexelX;
        dx0 = 0;
    }
    if (dx1 > clip.w) {
        sx1 -= (dx1 - clip.w) / perTexelX;
        dx1 = clip.w;
    }
    if (dy0 < 0) {
        sy0 -= dy0 / perTexelY;
        dy0 = 0;
    }
    if (dy1 > clip.h) {
        sy1 -= (dy1 - clip.h) / perTexelY;
        dy1 = clip.h;
    }
    dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
    // Start and size are rounded separately, so they can overshoot: 12.5 and 37.5 become 13 and
    // 38, ending at 51. Intersecting with a 50-wide texture brings the width back to 37.
    const SDL_Rect from = intersect({0, 0, textureWidth, textureHeight},
                                    {rounded(sx0), rounded(sy0), rounded(sx1 - sx0), rounded(sy1 - sy0)});
    const SDL_Rect at = intersect(clip, {rounded(dx0), rounded(dy0), rounded(dx1 - dx0), rounded(dy1 - dy0)});
    // Still a valid plan: the zero size tells the caller that nothing is to be drawn, while false
    // would send the copy to SDL.
    if (from.w <= 0 || from.h <= 0) {
        plan = {from, 0, 0, {0, 0, 0, 0}, at};
        return true;
    }
    plan = {from, at.w, at.h, {0, 0, at.w, at.h}, at};
    return true;
}

StretchedCopies::StretchedCopies(SDL_Renderer* sdl) : sdl_(sdl), matchesSdl_(linear_stretch::matchesSdl()) {}

StretchedCopies::~StretchedCopies() {
    clear();
}

// SDL_DestroyRenderer frees its textures itself, so this has to run before it. Later stretches
// create new scratches on demand.
void StretchedCopies::clear() {
    for (Scratch& s : scratch_) {
        SDL_DestroyTexture(s.device.texture);
    }
    scratch_.clear();
}

// Keeps one scratch for each format and replaces it when either side is too small. The new one
// takes the larger of both sides: holding 100 x 40 and asked for 60 x 80, it makes 100 x 80, so
// alternating shapes don't recreate it each time. Erasing and appending move the vector's
// elements, so pointers returned earlier don't survive a replacement.
auto StretchedCopies::scratchFor(Uint32 format, int width, int height) -> Scratch* {
    auto it = std::find_if(scratch_.begin(), scratch_.end(),
                           [format](const Scratch& s) { return s.format == format; });
    if (it != scratch_.end() && it->width >= width && it->height >= height) {
        return &*it;
    }
    if (it != scratch_.end()) {
        width = std::max(width, it->width);
        height = std::max(height, it->height);
        SDL_DestroyTexture(it->device.texture);
        scratch_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!t) {
        return nullptr;
    }
    Scratch s{format, Texture::DeviceTexture{0, t}, width, height};
    SDL_SetTextureBlendMode(t, s.device.blend);
    scratch_.push_back(s);
    return &scratch_.back();
}

bool StretchedCopies::stretch(Texture::DeviceTexture& picture, const SDL_Rect& source, const SDL_Rect& to,
                              const SDL_Rect& clip, int outputWidth, int outputHeight, Stretched& stretched) {
    Uint32 format = 0;
    int textureWidth = 0, textureHeight = 0;
    // Four bytes per pixel is a condition of the pointer arithmetic below.
    if (!matchesSdl_ || !picture.readable ||
        SDL_QueryTexture(picture.texture, &format, nullptr, &textureWidth, &textureHeight) != 0 ||
        SDL_BYTESPERPIXEL(format) != 4) {
        return false;
    }
    Plan p;
    if (!plan(source, textureWidth, textureHeight, to, clip, outputWidth, outputHeight, p)) {
        return false;
    }
    // Reset first, so that the early success leaves a null scratch for the caller to recognize.
    stretched = {};
    if (p.part.w <= 0 || p.part.h <= 0 || p.width <= 0 || p.height <= 0) {
        return true; // nothing of it shows
    }
    if (!linear_stretch::fits(p.from.w, p.from.h, p.width, p.height)) {
        return false;
    }
    Scratch* scratch = scratchFor(format, p.part.w, p.part.h);
    const SDL_Rect area{0, 0, p.part.w, p.part.h};
    void* pixels = nullptr;
    void* out = nullptr;
    int pitch = 0, outPitch = 0;
    // Locking a texture that draws still queued use first: the scratch is free to overwrite.
    if (!scratch || SDL_LockTexture(picture.texture, nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    // The picture is already locked here, so this failure has to unlock it before leaving.
    if (SDL_LockTexture(scratch->device.texture, &area, &out, &outPitch) != 0) {
        SDL_UnlockTexture(picture.texture);
        return false;
    }
    // Rows are stepped by the pitch, which may exceed the width times four. With from at (13, 2)
    // and a pitch of 200, the offset is 400 + 52 bytes.
    const auto* from =
        static_cast<const Uint8*>(pixels) + static_cast<std::ptrdiff_t>(p.from.y) * pitch + 4 * p.from.x;
    // The full stretched size is passed along with the part, because the part's position within it
    // decides which source pixels are blended.
    linear_stretch::stretchPart(from, pitch, p.from.w, p.from.h, p.width, p.height, p.part, out, outPitch);
    SDL_UnlockTexture(scratch->device.texture);
    SDL_UnlockTexture(picture.texture);
    // The scratch may be larger than this copy and hold older pixels outside `area`, so drawing
    // must use `area` and not the whole texture.
    stretched = {&scratch->device, area, {p.at.x, p.at.y, p.part.w, p.part.h}};
    return true;
}

} // namespace engine
