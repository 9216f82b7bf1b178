#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

// The software renderer's copies at another size than the picture's own: from pictures kept scaled, and
// while a picture zooms, from copies SDL scales cheaply.
namespace engine {

bool Renderer::isResizing(const Texture::DeviceTexture& device, const SDL_Rect& source,
                          const SDL_FRect& destination) {
    // The software renderer copies to whole pixels, its size cut down as a cast does.
    const int w = static_cast<int>(destination.w), h = static_cast<int>(destination.h);
    return (w != source.w || h != source.h) && scaledPictures_->noteSize(device, source, w, h);
}

bool Renderer::copyScaled(Texture::DeviceTexture& device, const SDL_Rect& source,
                          const SDL_FRect& destination, SDL_Color color, SDL_BlendMode blend, bool resizing) {
    const int w = static_cast<int>(destination.w), h = static_cast<int>(destination.h);
    if (w <= 0 || h <= 0 || (w == source.w && h == source.h)) {
        return false;
    }
    ScaledPictureCache::Scaled* scaled = scaledPictures_->find(device, source, w, h);
    const bool plain = ScaledPictureCache::isPlain(blend, color);
    if (!scaled && resizing) {
        // Zooming: from a halved copy, the same for every size on the way, instead of the whole picture;
        // an opaque one from a copy in the output's format, which SDL scales straight into the output.
        ScaledPictureCache::Scaled* from = scaledPictures_->reduced(device, source, w, h, plain);
        if (!from && plain) {
            from = scaledPictures_->zoomSource(device, source);
        }
        if (from && plain) {
            copyZooming(*from, destination);
            return true;
        }
        if (from) {
            setTextureState(from->device, color, blend, SDL_ScaleModeLinear);
            SDL_RenderCopyF(sdl_, from->device.texture, nullptr, &destination);
            return true;
        }
    }
    if (!scaled) {
        return false;
    }
    if (scaled->tiles.runs.empty()) {
        setTextureState(scaled->device, color, blend, scaled->device.scale);
        const SDL_FRect whole{destination.x, destination.y, static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(sdl_, scaled->device.texture, nullptr, &whole);
        return true;
    }
    // Where SDL puts the whole copy's first pixel (it cuts toward zero, then adds the viewport), so that
    // each run lands where its pixels would.
    const float vx = static_cast<float>(viewport_.x), vy = static_cast<float>(viewport_.y);
    const int left = static_cast<int>(destination.x) + viewport_.x,
              top = static_cast<int>(destination.y) + viewport_.y;
    const SDL_BlendMode opaqueBlend =
        blend == SDL_BLENDMODE_BLEND && color.a == 255 ? SDL_BLENDMODE_NONE : blend;
    for (const CopyTiles::Run& run : scaled->tiles.runs) {
        setTextureState(scaled->device, color, run.opaque ? opaqueBlend : blend, scaled->device.scale);
        const SDL_FRect part{static_cast<float>(left + run.rect.x) - vx,
                             static_cast<float>(top + run.rect.y) - vy, static_cast<float>(run.rect.w),
                             static_cast<float>(run.rect.h)};
        SDL_RenderCopyF(sdl_, scaled->device.texture, &run.rect, &part);
    }
    return true;
}

// SDL scales an opaque picture of the output's format straight into the output, but through a temporary
// as large as the copy when the copy reaches past the output's edges. While a picture zooms, a texel's
// worth of distortion at the edge does not show: the copy is cut to the viewport.
void Renderer::copyZooming(ScaledPictureCache::Scaled& zoom, const SDL_FRect& d) {
    const SDL_Rect region{0, 0, zoom.width, zoom.height};
    const int x0 = std::max(0, static_cast<int>(std::floor(d.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(d.y)));
    const int x1 = std::min(viewport_.w, static_cast<int>(std::ceil(d.x + d.w)));
    const int y1 = std::min(viewport_.h, static_cast<int>(std::ceil(d.y + d.h)));
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const double perPixelX = region.w / static_cast<double>(d.w),
                 perPixelY = region.h / static_cast<double>(d.h);
    const int u0 = std::clamp(static_cast<int>(std::floor((x0 - d.x) * perPixelX)), 0, region.w - 1);
    const int v0 = std::clamp(static_cast<int>(std::floor((y0 - d.y) * perPixelY)), 0, region.h - 1);
    const int u1 = std::clamp(static_cast<int>(std::ceil((x1 - d.x) * perPixelX)), u0 + 1, region.w);
    const int v1 = std::clamp(static_cast<int>(std::ceil((y1 - d.y) * perPixelY)), v0 + 1, region.h);
    const SDL_Rect source{u0, v0, u1 - u0, v1 - v0};
    const SDL_FRect destination{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                                static_cast<float>(y1 - y0)};
    setTextureState(zoom.device, {255, 255, 255, 255}, SDL_BLENDMODE_NONE, SDL_ScaleModeLinear);
    SDL_RenderCopyF(sdl_, zoom.device.texture, &source, &destination);
}

} // namespace engine
