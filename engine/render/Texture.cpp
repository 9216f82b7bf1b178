#include "engine/render/Texture.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {

// Every live texture, so that a renderer going away can drop the SDL textures it owned.
std::unordered_set<Texture*>& liveTextures() {
    static auto* set = new std::unordered_set<Texture*>();
    return *set;
}

} // namespace

Ref<Texture> Texture::createWithSurface(SurfacePtr surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        surface = convertToRgba(surface.get());
        if (!surface) {
            return nullptr;
        }
    }
    return createInitialized<Texture>(std::move(surface));
}

Ref<Texture> Texture::createWithFile(const std::string& fullPath, std::string* error) {
    SurfacePtr loaded(IMG_Load(fullPath.c_str()));
    if (!loaded) {
        if (error) {
            *error = "picture " + fullPath + ": cannot be decoded (" + IMG_GetError() + ")";
        }
        return nullptr;
    }
    Ref<Texture> t = createWithSurface(std::move(loaded));
    if (!t && error) {
        *error = "picture " + fullPath + ": cannot be decoded (empty or unreadable pixels)";
    }
    return t;
}

bool Texture::isOpaque() const {
    if (opaque_ < 0) {
        opaque_ = 1;
        const auto* bytes = static_cast<const std::uint8_t*>(surface_->pixels);
        for (int y = 0; y < surface_->h && opaque_; ++y) {
            const std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
            for (int x = 0; x < surface_->w; ++x) {
                if (row[x * 4 + 3] != 255) { // RGBA32: alpha is the fourth byte of each pixel
                    opaque_ = 0;
                    break;
                }
            }
        }
    }
    return opaque_ == 1;
}

Texture::Texture() {
    liveTextures().insert(this);
}

bool Texture::init(SurfacePtr surface) {
    surface_ = std::move(surface);
    return true;
}

Texture::~Texture() {
    liveTextures().erase(this);
    for (DeviceTexture& d : device_) {
        SDL_DestroyTexture(d.texture);
    }
}

void Texture::setSmoothScaling(bool smooth) {
    smooth_ = smooth;
    for (DeviceTexture& d : device_) {
        d.scale = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        SDL_SetTextureScaleMode(d.texture, d.scale);
    }
}

Texture::DeviceTexture* Texture::getTextureFor(SDL_Renderer* renderer, std::uint64_t rendererSerial) {
    for (DeviceTexture& d : device_) {
        if (d.serial == rendererSerial) {
            return &d;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface_.get());
    if (!t) {
        return nullptr;
    }
    DeviceTexture d{rendererSerial, t};
    d.scale = smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_SetTextureBlendMode(t, d.blend);
    SDL_SetTextureScaleMode(t, d.scale);
    device_.push_back(d);
    return &device_.back();
}

void Texture::forgetRenderer(std::uint64_t rendererSerial) {
    for (Texture* texture : liveTextures()) {
        auto& d = texture->device_;
        for (auto it = d.begin(); it != d.end();) {
            if (it->serial == rendererSerial) {
                SDL_DestroyTexture(it->texture);
                it = d.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace engine
