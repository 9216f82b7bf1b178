/*
 * Scales regions of pictures into textures of their own, owned by one table, and drops them again
 * by age or when memory runs short. `find` makes a copy only after a run of steady requests, while
 * `reduced` and `zoomSource` make theirs on the first; all three look in the table first and leave
 * the scaling to `make`. The age and steadiness tests compare against a frame counter that only
 * `endFrame` advances, so it has to run once a frame. A returned pointer holds until its copy is
 * dropped, which a later `make` may do to gain room.
 */
#include "engine/render/ScaledPictureCache.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

std::size_t ScaledPictureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.source);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, static_cast<int>(k.format)}) {
        // Multiplying before mixing in each value makes the order count, so 64 x 32 and 32 x 64
        // hash apart.
        h = h * 1000003u ^ std::hash<int>{}(v);
    }
    return h;
}

// Has to run while the SDL renderer lives: SDL frees a renderer's textures with it, and they would
// be destroyed twice.
ScaledPictureCache::~ScaledPictureCache() {
    clear();
}

void ScaledPictureCache::clear() {
    for (auto& [key, copy] : copies_) {
        SDL_DestroyTexture(copy.scaled.device.texture);
    }
    copies_.clear();
    asked_.clear();
    seen_.clear();
    draws_.clear();
    bytes_ = 0;
}

bool ScaledPictureCache::noteSize(const Texture::DeviceTexture& source, const SDL_Rect& region, int width,
                                  int height) {
    Draws& draws =
        draws_.try_emplace(Region{source.id, region.x, region.y, region.w, region.h}, Draws{frame_, 0})
            .first->second;
    if (draws.frame != frame_) {
        draws = {frame_, 0};
    }
    // The running number tells apart equal draws in one frame: two sprites of one region get 0 and
    // 1, and each is compared with its own size in the last frame, not with the other's.
    const Region draw{source.id, region.x, region.y, region.w, region.h, draws.count++};
    auto [seen, first] = seen_.try_emplace(draw, Seen{frame_, width, height});
    const bool resizing = !first && seen->second.frame + 1 == frame_ &&
                          (seen->second.width != width || seen->second.height != height);
    seen->second = {frame_, width, height};
    return resizing;
}

ScaledPictureCache::Scaled* ScaledPictureCache::find(Texture::DeviceTexture& source, const SDL_Rect& region,
                                                     int width, int height) {
    const Key key{source.id, region.x, region.y, region.w, region.h, width, height};
    if (Scaled* kept = use(key)) {
        return kept;
    }
    // First asked for in frame 10, a copy is refused through frame 17 and made in frame 18.
    Asked& asked = asked_.try_emplace(key, Asked{frame_, frame_}).first->second;
    if (asked.last + 1 < frame_) {
        asked = {frame_, frame_}; // not drawn in the last frame: a new start
    }
    asked.last = frame_;
    // A picture changing size (a zoom, a squash) may keep one size for a frame or two: scaling it ahead
    // for those would only cost more.
    if (frame_ < asked.since + kSteadyFrames) {
        return nullptr;
    }
    // Erased even if `make` then fails, so a copy that doesn't fit waits the full run again before
    // the next try.
    asked_.erase(key);
    return make(source, region, key);
}

ScaledPictureCache::Scaled* ScaledPictureCache::use(const Key& key) {
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        return nullptr;
    }
    it->second.lastUsed = frame_;
    return &it->second.scaled;
}

ScaledPictureCache::Scaled* ScaledPictureCache::reduced(Texture::DeviceTexture& source,
                                                        const SDL_Rect& region, int width, int height,
                                                        bool plain) {
    int halvings = 0;
    // Both sides must stay large enough: 1024 x 768 drawn at 300 x 200 is halved once, to 512 x
    // 384, as 256 would be below 300. The floor of 1 ends the loop for a size of 0, since a side
    // shifted down to 0 would otherwise pass forever.
    while ((region.w >> (halvings + 1)) >= std::max(width, 1) &&
           (region.h >> (halvings + 1)) >= std::max(height, 1)) {
        ++halvings;
    }
    if (halvings == 0) {
        return nullptr;
    }
    const Uint32 format = plain ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888) : 0;
    const Key key{
        source.id, region.x, region.y, region.w, region.h, region.w >> halvings, region.h >> halvings,
        format};
    if (Scaled* kept = use(key)) {
        return kept;
    }
    return make(source, region, key);
}

ScaledPictureCache::Scaled* ScaledPictureCache::zoomSource(Texture::DeviceTexture& source,
                                                           const SDL_Rect& region) {
    const Key key{source.id, region.x, region.y, region.w,
                  region.h,  region.w, region.h, SDL_PIXELFORMAT_RGB888};
    if (Scaled* kept = use(key)) {
        return kept;
    }
    return make(source, region, key);
}

ScaledPictureCache::Scaled* ScaledPictureCache::make(Texture::DeviceTexture& source, const SDL_Rect& region,
                                                     const Key& key) {
    const std::size_t bytes = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
    // Tested before evicting, so an oversized request costs no kept copies. The limit is 6 MiB:
    // 1536 x 1024 pixels just fit.
    if (bytes > kMaxBytes / 4) {
        return nullptr;
    }
    evictOldestUntil(bytes);
    // The source's own format: SDL scales through a picture of that format too, so the pixels match.
    Uint32 format = key.format;
    if (format == 0) {
        SDL_QueryTexture(source.texture, &format, nullptr, nullptr, nullptr);
    }
    SDL_Texture* scaled = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
    if (!scaled) {
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    if (SDL_SetRenderTarget(sdl_, scaled) != 0) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    // Plain copying: the pixels as they are, blended and tinted only when the scaled copy is drawn.
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(source.texture, 255);
    // The recorded state must follow what SDL was just told, because later draws set only what
    // differs from the record.
    source.blend = SDL_BLENDMODE_NONE;
    source.modulation = {255, 255, 255, 255};
    const bool copied = SDL_RenderCopy(sdl_, source.texture, &region, nullptr) == 0;
    Copy copy{{Texture::DeviceTexture{source.serial, scaled, 0}, {}, key.width, key.height}, bytes, frame_};
    const bool copiedWhole = key.width == region.w && key.height == region.h;
    // A copy at the region's own size gets no tiles. If reading fails they stay empty too, and the
    // copy is drawn whole.
    if (copied && !copiedWhole && key.width * key.height >= kMinTiledPixels) {
        std::vector<std::uint8_t> pixels(bytes);
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), key.width * 4) == 0) {
            copy.scaled.tiles = CopyTiles::of(pixels.data(), key.width * 4, key.width, key.height);
        }
    }
    // Only after the read above, which takes its pixels from the current target.
    SDL_SetRenderTarget(sdl_, previous);
    if (!copied) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    Texture::DeviceTexture& device = copy.scaled.device;
    // Brings the new texture's record and SDL's state into line, for the same reason as the
    // source's.
    SDL_GetTextureScaleMode(scaled, &device.scale);
    SDL_SetTextureBlendMode(scaled, device.blend);
    bytes_ += bytes;
    return &copies_.emplace(key, std::move(copy)).first->second.scaled;
}

void ScaledPictureCache::evictOldestUntil(std::size_t freeBytes) {
    while (!copies_.empty() && bytes_ + freeBytes > kMaxBytes) {
        drop(std::min_element(copies_.begin(), copies_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        }));
    }
}

// Returns the next iterator, which lets `endFrame` erase while it walks the table.
auto ScaledPictureCache::drop(Copies::iterator it) -> Copies::iterator {
    SDL_DestroyTexture(it->second.scaled.device.texture);
    bytes_ -= it->second.bytes;
    return copies_.erase(it);
}

void ScaledPictureCache::endFrame() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        const bool large = it->first.width * it->first.height >= kMinTiledPixels;
        // A large copy last used in frame 10 outlives the end of frame 12 and goes at the end of
        // frame 13; a small one goes at the end of frame 41.
        if (it->second.lastUsed + (large ? kMaxIdleFramesOfLarge : kMaxIdleFrames) < frame_) {
            it = drop(it);
        } else {
            ++it;
        }
    }
    std::erase_if(asked_, [this](const auto& entry) { return entry.second.last + 1 < frame_; });
    std::erase_if(seen_, [this](const auto& entry) { return entry.second.frame + 1 < frame_; });
    std::erase_if(draws_, [this](const auto& entry) { return entry.second.frame < frame_; });
    // Comes last because the tests above count from the frame that is ending.
    ++frame_;
}

} // namespace engine
