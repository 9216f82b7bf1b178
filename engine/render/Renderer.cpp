#include "engine/render/Renderer.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/RectCopyPlan.h"
#include "engine/render/SoftTriangles.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Corners farther than this beyond the clip are cut by us: SDL converts to int on some paths and
// would overflow on a picture zoomed 2^26 times, and huge triangles rasterise poorly anyway.
constexpr double kGuardPixels = 4096;
// A quad covering more than this many times the clip's area is cut to the clip as well: the software
// renderer scales a copy's whole destination before it clips, so a picture zoomed to a few screens
// would cost hundreds of milliseconds a frame.
constexpr double kMaxUncutAreaRatio = 4;
// A picture the software renderer scales afresh in each frame (its size changing, as in a zoom) is cut
// to the view once it is larger than this many times what shows: SDL would scale all of it, into a
// temporary picture as large, to show a part. A picture kept at one size is not cut, so it keeps SDL's
// pixels.
constexpr double kMaxScaledOutOfViewRatio = 1.5;
// A copy of a picture zoomed so far that a texel is larger than this goes as flat fills instead: SDL
// would scale the whole copy into a temporary picture first.
constexpr double kMaxCopiedTexelPixels = 64;
// A quad thinner than this many pixels is no rectangle to copy.
constexpr double kTinyPixels = 1e-3;

std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

SDL_BlendMode toSdl(BlendMode mode) {
    return mode == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Corners bottom-left, bottom-right, top-right, top-left: edges along the screen's axes.
bool isAxisAligned(const std::vector<ClipVertex>& q) {
    constexpr double kTolerance = 1e-3;
    auto same = [](double a, double b) { return std::abs(a - b) <= kTolerance; };
    return (same(q[0].y, q[1].y) && same(q[0].x, q[3].x)) || (same(q[0].x, q[1].x) && same(q[0].y, q[3].y));
}

// An opaque picture at full opacity hides what is behind it whatever the blend: copying it gives the
// same pixels for a fraction of the work.
SDL_BlendMode copyBlend(const TexturedQuad& quad, SDL_Color color) {
    return quad.blend == BlendMode::Alpha && color.a == 255 && quad.texture->isOpaque() ? SDL_BLENDMODE_NONE
                                                                                        : toSdl(quad.blend);
}

SDL_ScaleMode ownScaling(const Texture& texture) {
    return texture.isSmoothScaling() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

bool isWhole(double v) {
    return v == std::floor(v);
}

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), serial_(nextSerial()) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    viewport_ = {0, 0, w, h};
    // The software renderer never filters a copy of the picture's own size, so switching it to
    // nearest sampling would only cost a flush.
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(sdl_, &info) == 0 && std::string(info.name) == "software";
    nearestForExactCopies_ = !software;
    if (software) {
        scaledPictures_ = std::make_unique<ScaledPictureCache>(sdl_);
        stretchedCopies_ = std::make_unique<StretchedCopies>(sdl_);
    }
}

Renderer::~Renderer() {
    releaseDeviceTextures();
    for (SDL_PixelFormat* f : pixelFormats_) {
        SDL_FreeFormat(f);
    }
}

const SDL_PixelFormat* Renderer::pixelFormatOf(Uint32 format) {
    for (const SDL_PixelFormat* f : pixelFormats_) {
        if (f->format == format) {
            return f;
        }
    }
    SDL_PixelFormat* made = SDL_AllocFormat(format);
    if (made) {
        pixelFormats_.push_back(made);
    }
    return made;
}

void Renderer::releaseDeviceTextures() {
    if (scaledPictures_) {
        scaledPictures_->clear();
        stretchedCopies_->clear();
    }
    Texture::forgetRenderer(serial_);
}

void Renderer::setViewport(const SDL_Rect& pixels) {
    viewport_ = pixels;
}

// --- frame ------------------------------------------------------------------------------------------

void Renderer::beginFrame() {
    stats_ = {};
    SDL_GetRendererOutputSize(sdl_, &outputWidth_, &outputHeight_);
    SDL_RenderSetViewport(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    SDL_RenderSetViewport(sdl_, &viewport_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    const float designWidth = SceneController::shared().getDesignResolutionSize().width;
    pixelsPerPoint_ = designWidth > 0 && viewport_.w > 0 ? viewport_.w / static_cast<double>(designWidth) : 1;
    viewportHeightPoints_ = viewport_.h / pixelsPerPoint_;
    clips_.assign(1, Clip{0, 0, static_cast<double>(viewport_.w), static_cast<double>(viewport_.h)});
    list_.begin(viewport_.w, viewport_.h);
}

void Renderer::endFrame() {
    drawList();
    if (!pendingScreenshot_.empty()) {
        if (saveScreenshot(pendingScreenshot_, screenshotWholeOutput_)) {
            lastSavedScreenshot_ = pendingScreenshot_;
        }
        pendingScreenshot_.clear();
    }
    if (present_) {
        SDL_RenderPresent(sdl_);
    }
    if (scaledPictures_) {
        scaledPictures_->endFrame();
    }
    lastStats_ = stats_;
}

void Renderer::renderFrame(const std::vector<SceneLayerToDraw>& scenes) {
    beginFrame();
    for (const SceneLayerToDraw& layer : scenes) {
        drawTree(layer.scene, layer.opacity);
    }
    endFrame();
}

void Renderer::drawTree(Node* root, float opacity) {
    if (!root) {
        return;
    }
    sceneOpacity_ = opacity;
    // Ancestors above the root (a tree drawn on its own) still place it.
    Node* parent = root->getParent();
    AffineTransform base = parent ? parent->getNodeToWorldTransform() : AffineTransform::identity();
    visit(root, base, 1, Tint{255, 255, 255});
    sceneOpacity_ = 1;
}

void Renderer::visit(Node* node, const AffineTransform& parentToWorld, float cascadedOpacity,
                     Tint cascadedColor) {
    if (!node->isVisible()) {
        return;
    }
    const AffineTransform world = parentToWorld.after(node->getDrawnNodeToParentTransform());
    const float opacity = node->getOpacity() / 255.0f * cascadedOpacity;
    const Color3B own = node->getColor();
    const Tint color{own.r * cascadedColor.r / 255.0f, own.g * cascadedColor.g / 255.0f,
                     own.b * cascadedColor.b / 255.0f};
    DrawState state;
    state.nodeToWorld = world;
    state.opacity = opacity * sceneOpacity_;
    state.color = {toByte(color.r), toByte(color.g), toByte(color.b)};

    const float childOpacity = node->isCascadeOpacityEnabled() ? opacity : 1.0f;
    const Tint childColor = node->isCascadeColorEnabled() ? color : Tint{255, 255, 255};
    const auto& children = node->getChildren();

    bool clipping = false;
    if (!children.empty()) {
        if (auto* clipper = dynamic_cast<ClippingNode*>(node); clipper && clipper->isClippingEnabled()) {
            const Rect r = clipper->getClippingRect();
            Clip c{1e300, 1e300, -1e300, -1e300};
            for (Vec2 corner : {Vec2(r.minX(), r.minY()), Vec2(r.maxX(), r.minY()), Vec2(r.maxX(), r.maxY()),
                                Vec2(r.minX(), r.maxY())}) {
                Vec2 w = world.apply(corner);
                double px = w.x * pixelsPerPoint_, py = (viewportHeightPoints_ - w.y) * pixelsPerPoint_;
                c = {std::min(c.minX, px), std::min(c.minY, py), std::max(c.maxX, px), std::max(c.maxY, py)};
            }
            pushClip(c);
            clipping = true;
        }
    }

    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        visit(children[i].get(), world, childOpacity, childColor);
    }
    node->draw(*this, state);
    for (; i < children.size(); ++i) {
        visit(children[i].get(), world, childOpacity, childColor);
    }
    if (clipping) {
        popClip();
    }
}

// --- clipping ---------------------------------------------------------------------------------------

void Renderer::pushClip(const Clip& c) {
    const Clip& outer = clips_.back();
    clips_.push_back({std::max(c.minX, outer.minX), std::max(c.minY, outer.minY),
                      std::min(c.maxX, outer.maxX), std::min(c.maxY, outer.maxY)});
    applyClip();
}

void Renderer::popClip() {
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (clips_.size() == 1) {
        list_.setClip(nullptr);
        return;
    }
    const Clip& c = clips_.back();
    int x0 = static_cast<int>(std::floor(c.minX)), y0 = static_cast<int>(std::floor(c.minY));
    int x1 = static_cast<int>(std::ceil(c.maxX)), y1 = static_cast<int>(std::ceil(c.maxY));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    list_.setClip(&r);
}

// --- drawing ----------------------------------------------------------------------------------------

void Renderer::fillRect(const DrawState& state, const Rect& localRect) {
    const double uv[4][2] = {};
    emitQuad(nullptr, state, localRect, uv,
             {state.color.r, state.color.g, state.color.b, toByte(state.opacity * 255)});
}

void Renderer::drawQuad(const DrawState& state, const TexturedQuad& quad) {
    if (!quad.texture) {
        return;
    }
    // Made now, not when the list is drawn: the list reads the picture's alpha runs as it takes the draw.
    Texture::DeviceTexture* device = quad.texture->getTextureFor(sdl_, serial_, stretchedCopies_ != nullptr);
    if (!device) {
        return;
    }
    const SDL_Color color{state.color.r, state.color.g, state.color.b, toByte(state.opacity * 255)};
    bool cutToView = false;
    if (drawUprightCopy(*device, state, quad, color, cutToView)) {
        return;
    }
    const double tw = quad.texture->getPixelsWide(), th = quad.texture->getPixelsHigh();
    const Rect& s = quad.sourcePixels;
    const double x = s.minX(), y = s.minY(), w = s.size.width, h = s.size.height;
    // Picture corners [top][right] in texture pixels; a rotated picture is stored turned clockwise in an
    // h x w region, so its top-left lies at the region's top-right.
    double corner[2][2][2];
    if (!quad.sourceRotated) {
        corner[1][0][0] = x, corner[1][0][1] = y;         // top-left
        corner[1][1][0] = x + w, corner[1][1][1] = y;     // top-right
        corner[0][1][0] = x + w, corner[0][1][1] = y + h; // bottom-right
        corner[0][0][0] = x, corner[0][0][1] = y + h;     // bottom-left
    } else {
        corner[1][0][0] = x + h, corner[1][0][1] = y;
        corner[1][1][0] = x + h, corner[1][1][1] = y + w;
        corner[0][1][0] = x, corner[0][1][1] = y + w;
        corner[0][0][0] = x, corner[0][0][1] = y;
    }
    // Local corners bottom-left, bottom-right, top-right, top-left as (top, right).
    const int sides[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    double uv[4][2];
    for (int i = 0; i < 4; ++i) {
        int top = sides[i][0] ^ (quad.flipY ? 1 : 0);
        int right = sides[i][1] ^ (quad.flipX ? 1 : 0);
        uv[i][0] = corner[top][right][0] / tw;
        uv[i][1] = corner[top][right][1] / th;
    }
    emitQuad(device, state, quad.localRect, uv, color, &quad, cutToView);
}

// The common sprite: a picture of whole texels, not turned, drawn upright and unmirrored by the
// transform, in view and within the guard. It goes as the one copy the general path would make of it,
// without the corner and plan work. A copy of the picture's own size at whole pixels samples with
// nearest filtering, which gives the same pixels as linear there at less cost.
bool Renderer::drawUprightCopy(Texture::DeviceTexture& device, const DrawState& state,
                               const TexturedQuad& quad, SDL_Color color, bool& cutToView) {
    const AffineTransform& m = state.nodeToWorld;
    const Rect& local = quad.localRect;
    const Rect& s = quad.sourcePixels;
    const double sx = s.minX(), sy = s.minY(), sw = s.size.width, sh = s.size.height;
    if (quad.sourceRotated || m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0) || !isWhole(sx) ||
        !isWhole(sy) || !isWhole(sw) || !isWhole(sh) || sx < 0 || sy < 0 || sw <= 0 || sh <= 0 ||
        sx + sw > quad.texture->getPixelsWide() || sy + sh > quad.texture->getPixelsHigh()) {
        return false;
    }
    if (color.a == 0 || local.size.width <= 0 || local.size.height <= 0) {
        ++stats_.culled;
        return true;
    }
    // The same arithmetic as the general path's corners, so the copy lands on the same pixels.
    const double x0 = (double(m.a) * local.minX() + m.tx) * pixelsPerPoint_;
    const double x1 = (double(m.a) * local.maxX() + m.tx) * pixelsPerPoint_;
    const double y0 = (viewportHeightPoints_ - (double(m.d) * local.maxY() + m.ty)) * pixelsPerPoint_;
    const double y1 = (viewportHeightPoints_ - (double(m.d) * local.minY() + m.ty)) * pixelsPerPoint_;
    const Clip& clip = clips_.back();
    if (x1 <= clip.minX || x0 >= clip.maxX || y1 <= clip.minY || y0 >= clip.maxY ||
        !std::isfinite(x0 + y0 + x1 + y1)) {
        ++stats_.culled;
        return true;
    }
    const double clipArea = (clip.maxX - clip.minX) * (clip.maxY - clip.minY);
    if (x0 < clip.minX - kGuardPixels || y0 < clip.minY - kGuardPixels || x1 > clip.maxX + kGuardPixels ||
        y1 > clip.maxY + kGuardPixels || (x1 - x0) * (y1 - y0) > kMaxUncutAreaRatio * clipArea ||
        x1 - x0 <= kTinyPixels || y1 - y0 <= kTinyPixels) {
        return false; // cut to the clip, or too thin for a copy: the general path knows how
    }
    const SDL_Rect source{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw),
                          static_cast<int>(sh)};
    const SDL_FRect destination{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                                static_cast<float>(y1 - y0)};
    const bool exact = nearestForExactCopies_ && destination.w == source.w && destination.h == source.h &&
                       isWhole(destination.x) && isWhole(destination.y);
    const SDL_ScaleMode scale = exact ? SDL_ScaleModeNearest : ownScaling(*quad.texture);
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    // An opaque picture zooming without tint is cut to the view as the list is drawn, from a copy SDL
    // scales faster.
    const bool zoomsPlain = ScaledPictureCache::isPlain(copyBlend(quad, color), color);
    const bool resizing = scaledPictures_ && flip == SDL_FLIP_NONE && scale == SDL_ScaleModeLinear &&
                          isResizing(device, source, destination);
    if (resizing && !zoomsPlain) {
        const double seenW = std::min(x1, clip.maxX) - std::max(x0, clip.minX);
        const double seenH = std::min(y1, clip.maxY) - std::max(y0, clip.minY);
        if ((x1 - x0) * (y1 - y0) > kMaxScaledOutOfViewRatio * seenW * seenH) {
            cutToView = true;
            return false;
        }
    }
    if (!list_.addCopy(*quad.texture, source, destination, color, copyBlend(quad, color), scale,
                       static_cast<SDL_RendererFlip>(flip), 0, !nearestForExactCopies_ || exact, resizing)) {
        ++stats_.culled; // nothing of it shows
    }
    return true;
}

void Renderer::copy(Texture::DeviceTexture& device, const SDL_Rect& source, const SDL_FRect& destination,
                    SDL_Color color, SDL_BlendMode blend, SDL_ScaleMode scale, SDL_RendererFlip flip,
                    double angle, bool resizing) {
    if (scaledPictures_ && angle == 0 && flip == SDL_FLIP_NONE && scale == SDL_ScaleModeLinear &&
        copyScaled(device, source, destination, color, blend, resizing)) {
        return;
    }
    if (stretchedCopies_ && drawingForSdl_ && angle == 0 && flip == SDL_FLIP_NONE &&
        scale == SDL_ScaleModeLinear) {
        // Where SDL puts the copy: cut to whole pixels toward zero, then moved by the viewport.
        const SDL_Rect to{static_cast<int>(destination.x) + viewport_.x,
                          static_cast<int>(destination.y) + viewport_.y, static_cast<int>(destination.w),
                          static_cast<int>(destination.h)};
        StretchedCopies::Stretched part;
        if (stretchedCopies_->stretch(device, source, to, outputClip_, outputWidth_, outputHeight_, part)) {
            if (part.scratch) {
                // The same blit SDL gives the temporary it stretches into.
                setTextureState(*part.scratch, color, blend, part.scratch->scale);
                const SDL_Rect at{part.at.x - viewport_.x, part.at.y - viewport_.y, part.at.w, part.at.h};
                SDL_RenderCopy(sdl_, part.scratch->texture, &part.area, &at);
            }
            ++stats_.stretched;
            return;
        }
    }
    setTextureState(device, color, blend, scale);
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(sdl_, device.texture, &source, &destination);
    } else {
        SDL_RenderCopyExF(sdl_, device.texture, &source, &destination, angle, nullptr, flip);
    }
}

SDL_Surface* Renderer::softwareOutput() const {
    if (!stretchedCopies_ || !drawingForSdl_) {
        return nullptr;
    }
    // A window's software renderer draws into the window's surface, as it gets it.
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    SDL_Surface* out = outputSurface_ ? outputSurface_ : window ? SDL_GetWindowSurface(window) : nullptr;
    return out && out->w == outputWidth_ && out->h == outputHeight_ ? out : nullptr;
}

bool Renderer::drawTriangles(Texture::DeviceTexture& device, const DrawList::Command& command) {
    SDL_Surface* out = device.readable ? listOutput_ : nullptr;
    Uint32 format = 0;
    int width = 0, height = 0;
    if (!out || SDL_QueryTexture(device.texture, &format, nullptr, &width, &height) != 0) {
        return false;
    }
    const SDL_PixelFormat* pixelFormat = pixelFormatOf(format);
    if (!pixelFormat || !soft_triangles::canDraw(*pixelFormat, *out->format, command.blend)) {
        return false;
    }
    // What SDL still holds goes first; locking the picture would flush only its own draws.
    SDL_RenderFlush(sdl_);
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(device.texture, nullptr, &texels, &pitch) != 0) {
        return false;
    }
    const bool drawn = soft_triangles::drawGeometry(
        {texels, pitch, width, height, pixelFormat}, list_.vertices().data() + command.first, command.count,
        list_.indices().data() + command.firstIndex, command.indexCount, command.blend, *out, outputClip_,
        {viewport_.x, viewport_.y});
    SDL_UnlockTexture(device.texture);
    return drawn;
}

SDL_Rect Renderer::outputClip(const SDL_Rect* clip) const {
    SDL_Rect out{0, 0, 0, 0};
    SDL_Rect inViewport = viewport_;
    if (clip) {
        const SDL_Rect moved{clip->x + viewport_.x, clip->y + viewport_.y, clip->w, clip->h};
        SDL_IntersectRect(&viewport_, &moved, &inViewport);
    }
    const SDL_Rect whole{0, 0, outputWidth_, outputHeight_};
    SDL_IntersectRect(&inViewport, &whole, &out);
    return out;
}

void Renderer::setTextureState(Texture::DeviceTexture& device, SDL_Color modulation, SDL_BlendMode blend,
                               SDL_ScaleMode scale) {
    if (device.scale != scale) {
        // SDL applies a scale mode at once, also to the draws it has queued: those go first.
        SDL_RenderFlush(sdl_);
        SDL_SetTextureScaleMode(device.texture, scale);
        device.scale = scale;
    }
    if (device.blend != blend) {
        SDL_SetTextureBlendMode(device.texture, blend);
        device.blend = blend;
    }
    SDL_Color& m = device.modulation;
    if (m.r != modulation.r || m.g != modulation.g || m.b != modulation.b) {
        SDL_SetTextureColorMod(device.texture, modulation.r, modulation.g, modulation.b);
    }
    if (m.a != modulation.a) {
        SDL_SetTextureAlphaMod(device.texture, modulation.a);
    }
    m = modulation;
}

void Renderer::emitQuad(Texture::DeviceTexture* device, const DrawState& state, const Rect& local,
                        const double uv[4][2], SDL_Color color, const TexturedQuad* source, bool cutToView) {
    if (color.a == 0 || local.size.width <= 0 || local.size.height <= 0) {
        ++stats_.culled;
        return;
    }
    const AffineTransform& m = state.nodeToWorld;
    const double lx[4] = {local.minX(), local.maxX(), local.maxX(), local.minX()};
    const double ly[4] = {local.minY(), local.minY(), local.maxY(), local.maxY()};
    // One buffer for every quad of the thread: no allocation per sprite.
    static thread_local std::vector<ClipVertex> corners;
    corners.resize(4);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i) {
        // Doubles: a picture zoomed 2^26 times has corners far beyond float's whole-pixel range.
        double wx = double(m.a) * lx[i] + double(m.c) * ly[i] + m.tx;
        double wy = double(m.b) * lx[i] + double(m.d) * ly[i] + m.ty;
        ClipVertex& v = corners[i];
        v = {wx * pixelsPerPoint_, (viewportHeightPoints_ - wy) * pixelsPerPoint_, uv[i][0], uv[i][1]};
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    const Clip& clip = clips_.back();
    if (maxX <= clip.minX || minX >= clip.maxX || maxY <= clip.minY || minY >= clip.maxY ||
        !std::isfinite(minX + minY + maxX + maxY)) {
        ++stats_.culled;
        return;
    }
    const double clipArea = (clip.maxX - clip.minX) * (clip.maxY - clip.minY);
    const bool cut = cutToView || minX < clip.minX - kGuardPixels || minY < clip.minY - kGuardPixels ||
                     maxX > clip.maxX + kGuardPixels || maxY > clip.maxY + kGuardPixels ||
                     (maxX - minX) * (maxY - minY) > kMaxUncutAreaRatio * clipArea;
    if (cut) {
        corners = clipConvexPolygon(corners, clip.minX, clip.minY, clip.maxX, clip.maxY);
        if (corners.size() < 3) {
            ++stats_.culled;
            return;
        }
        ++stats_.clipped;
    }
    if (source && emitRectCopy(*source, corners, color, cut)) {
        return;
    }
    // SDL's software renderer turns an axis-aligned pair of textured triangles back into a rectangle
    // copy, with whole-texel source bounds (a region smaller than a texel is lost) and without the
    // transposition of a quarter turn. Fanned from the centre, the triangles stay triangles.
    if (device && (cut || isAxisAligned(corners))) {
        ClipVertex centre{0, 0, 0, 0};
        for (const ClipVertex& v : corners) {
            centre = {centre.x + v.x, centre.y + v.y, centre.u + v.u, centre.v + v.v};
        }
        const double n = static_cast<double>(corners.size());
        corners.insert(corners.begin(), ClipVertex{centre.x / n, centre.y / n, centre.u / n, centre.v / n});
        corners.push_back(corners[1]);
    }
    emitPolygon(device ? source : nullptr, corners, color);
}

// A quad that is a rectangle on screen goes as a copy: SDL's software renderer copies (mirrored and
// quarter-turned too) over twice as fast as it fills textured triangles; the other renderers batch
// either alike.
bool Renderer::emitRectCopy(const TexturedQuad& source, const std::vector<ClipVertex>& corners,
                            SDL_Color color, bool cut) {
    const Clip& clip = clips_.back();
    const RectCopyPlan plan =
        planRectCopy(corners, source.texture->getPixelsWide(), source.texture->getPixelsHigh(), clip.minX,
                     clip.minY, clip.maxX, clip.maxY, cut, kMaxCopiedTexelPixels);
    switch (plan.kind) {
    case RectCopyPlan::Kind::None:
        return false;
    case RectCopyPlan::Kind::Copy:
        if (!list_.addCopy(*source.texture, plan.source, plan.destination, color, copyBlend(source, color),
                           ownScaling(*source.texture), plan.flip, plan.angle, !nearestForExactCopies_)) {
            ++stats_.culled; // nothing of it shows
        }
        break;
    case RectCopyPlan::Kind::TexelFills:
        // The few texels in view are read from the pixels, which a reloadable picture decodes again.
        const SDL_Surface* pixels = source.texture->getSurface();
        fills_.clear();
        for (const RectCopyPlan::TexelFill& f : plan.fills) {
            const SDL_Color t = readPixel(pixels, f.u, f.v);
            fills_.push_back(
                {f.rect,
                 {static_cast<Uint8>(t.r * color.r / 255), static_cast<Uint8>(t.g * color.g / 255),
                  static_cast<Uint8>(t.b * color.b / 255), static_cast<Uint8>(t.a * color.a / 255)}});
        }
        list_.addFills(toSdl(source.blend), fills_);
        break;
    }
    return true;
}

void Renderer::emitPolygon(const TexturedQuad* source, const std::vector<ClipVertex>& corners,
                           SDL_Color color) {
    vertices_.clear();
    indices_.clear();
    for (const ClipVertex& c : corners) {
        vertices_.push_back({{static_cast<float>(c.x), static_cast<float>(c.y)},
                             color,
                             {static_cast<float>(c.u), static_cast<float>(c.v)}});
    }
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
        indices_.insert(indices_.end(), {0, i, i + 1});
    }
    list_.addGeometry(source ? source->texture : nullptr, source ? toSdl(source->blend) : SDL_BLENDMODE_BLEND,
                      source ? ownScaling(*source->texture) : SDL_ScaleModeLinear, vertices_.data(),
                      static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
}

void Renderer::drawList() {
    stats_.hidden = list_.markHidden();
    const std::vector<SDL_Rect>& clips = list_.clips();
    const SDL_Rect* clip = nullptr; // as the frame began
    outputClip_ = outputClip(clip);
    listOutput_ = softwareOutput();
    auto sameClip = [](const SDL_Rect* a, const SDL_Rect* b) {
        return a == b || (a && b && a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
    };
    for (const DrawList::Command& c : list_.commands()) {
        if (c.hidden) {
            continue;
        }
        const SDL_Rect* wanted = c.clip < 0 ? nullptr : &clips[static_cast<std::size_t>(c.clip)];
        if (!sameClip(wanted, clip)) {
            SDL_RenderSetClipRect(sdl_, wanted);
            clip = wanted;
            outputClip_ = outputClip(clip);
        }
        Texture::DeviceTexture* device =
            c.texture ? c.texture->getTextureFor(sdl_, serial_, stretchedCopies_ != nullptr) : nullptr;
        if (c.texture && !device) {
            continue;
        }
        switch (c.kind) {
        case DrawList::Kind::Copy:
            copy(*device, c.source, c.destination, c.color, c.blend, c.scale, c.flip, c.angle, c.resizing);
            break;
        case DrawList::Kind::Geometry:
            if (device && drawTriangles(*device, c)) {
                ++stats_.triangles;
                break;
            }
            if (device) {
                // Vertex colours carry the tint here; a modulation left by a copy must not apply twice.
                setTextureState(*device, {255, 255, 255, 255}, c.blend, c.scale);
            }
            SDL_RenderGeometry(sdl_, device ? device->texture : nullptr, list_.vertices().data() + c.first,
                               c.count, list_.indices().data() + c.firstIndex, c.indexCount);
            break;
        case DrawList::Kind::Fills:
            SDL_SetRenderDrawBlendMode(sdl_, c.blend);
            for (int i = c.first; i < c.first + c.count; ++i) {
                const DrawList::Fill& f = list_.fills()[static_cast<std::size_t>(i)];
                SDL_SetRenderDrawColor(sdl_, f.color.r, f.color.g, f.color.b, f.color.a);
                SDL_RenderFillRectF(sdl_, &f.rect);
            }
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            break;
        }
        ++stats_.drawn;
    }
    if (clip) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
    list_.clear(); // a picture released after the frame goes at once, not a frame later
}

// --- pixels -----------------------------------------------------------------------------------------

SurfacePtr Renderer::readPixels(bool wholeOutput) {
    int w = viewport_.w, h = viewport_.h;
    if (wholeOutput) {
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        SDL_RenderSetViewport(sdl_, nullptr); // SDL reads relative to the viewport
    }
    SurfacePtr s = createRgbaSurface(w, h);
    const bool ok =
        s && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (wholeOutput) {
        SDL_RenderSetViewport(sdl_, &viewport_);
    }
    return ok ? std::move(s) : nullptr;
}

bool Renderer::saveScreenshot(const std::string& pngPath, bool wholeOutput) {
    SurfacePtr s = readPixels(wholeOutput);
    if (!s) {
        std::fprintf(stderr, "screenshot %s: cannot read the pixels: %s\n", pngPath.c_str(), SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(s.get(), pngPath.c_str()) != 0) {
        std::fprintf(stderr, "screenshot %s: %s\n", pngPath.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
