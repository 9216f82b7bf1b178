#include "engine/render/ScaledPictureCache.h"

#include <functional>

namespace engine {

std::size_t ScaledPictureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.source);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) {
        h = h * 1000003u ^ std::hash<int>{}(v);
    }
    return h;
}

ScaledPictureCache::~ScaledPictureCache() {
    clear();
}

void ScaledPictureCache::clear() {
    for (auto& [key, copy] : copies_) {
        SDL_DestroyTexture(copy.device.texture);
    }
    copies_.clear();
    asked_.clear();
    bytes_ = 0;
}

Texture::DeviceTexture* ScaledPictureCache::find(Texture::DeviceTexture& source, const SDL_Rect& region,
                                                 int width, int height) {
    const Key key{source.id, region.x, region.y, region.w, region.h, width, height};
    if (auto it = copies_.find(key); it != copies_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.device;
    }
    auto [asked, first] = asked_.try_emplace(key, frame_);
    // Drawn once, a picture may be changing size every frame: scaling it ahead would only cost more.
    if (first || asked->second + 1 < frame_) {
        asked->second = frame_;
        return nullptr;
    }
    asked_.erase(asked);
    return make(source, region, key);
}

Texture::DeviceTexture* ScaledPictureCache::make(Texture::DeviceTexture& source, const SDL_Rect& region,
                                                 const Key& key) {
    const std::size_t bytes = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
    if (bytes > kMaxBytes / 4) {
        return nullptr;
    }
    evictOldestUntil(bytes);
    // The source's own format: SDL scales through a picture of that format too, so the pixels match.
    Uint32 format = 0;
    SDL_QueryTexture(source.texture, &format, nullptr, nullptr, nullptr);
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
    source.blend = SDL_BLENDMODE_NONE;
    source.modulation = {255, 255, 255, 255};
    const bool copied = SDL_RenderCopy(sdl_, source.texture, &region, nullptr) == 0;
    SDL_SetRenderTarget(sdl_, previous);
    if (!copied) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    Copy copy{Texture::DeviceTexture{source.serial, scaled, 0}, bytes, frame_};
    SDL_GetTextureScaleMode(scaled, &copy.device.scale);
    SDL_SetTextureBlendMode(scaled, copy.device.blend);
    bytes_ += bytes;
    return &copies_.emplace(key, copy).first->second.device;
}

void ScaledPictureCache::evictOldestUntil(std::size_t freeBytes) {
    while (!copies_.empty() && bytes_ + freeBytes > kMaxBytes) {
        auto oldest = copies_.begin();
        for (auto it = copies_.begin(); it != copies_.end(); ++it) {
            if (it->second.lastUsed < oldest->second.lastUsed) {
                oldest = it;
            }
        }
        SDL_DestroyTexture(oldest->second.device.texture);
        bytes_ -= oldest->second.bytes;
        copies_.erase(oldest);
    }
}

void ScaledPictureCache::endFrame() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.lastUsed + kMaxIdleFrames < frame_) {
            SDL_DestroyTexture(it->second.device.texture);
            bytes_ -= it->second.bytes;
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(asked_, [this](const auto& entry) { return entry.second + 1 < frame_; });
    ++frame_;
}

} // namespace engine
