#include "engine/render/Texture.h"

#include "engine/io/LoadFailures.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <unordered_set>

namespace engine {

namespace {

// Every live texture, so that a renderer going away can drop the SDL textures it owned.
std::unordered_set<Texture*>& liveTextures() {
    // Never deleted, so textures destroyed during program exit can still take themselves out of
    // it.
    static auto* set = new std::unordered_set<Texture*>();
    return *set;
}

// A PNG's size from its signature and header chunk; false when the file starts as no PNG does.
bool readPngSize(const std::string& path, int& width, int& height) {
    // Eight signature bytes, then the header chunk's length and type at four bytes each, then
    // width at 16 and height at 20: 24 bytes in all.
    unsigned char head[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        return false;
    }
    constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    auto bigEndian = [&head](int at) {
        // The bytes 0, 0, 1, 44 give 1 * 256 + 44 = 300. Each is widened to unsigned before the
        // shift, as shifting a promoted int by 24 could reach its sign bit.
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
               std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = bigEndian(16), h = bigEndian(20);
    constexpr std::uint32_t kLargest = 1u << 15; // beyond, the decoder decides now
    // Returning false is not a failure for the caller: createDecodingInBackground then decodes the
    // file at once through createWithFile.
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// RGBA pixels of a picture file, or null with `why` filled.
SurfacePtr decodeRgba(const std::string& fullPath, std::string& why) {
    SurfacePtr loaded(IMG_Load(fullPath.c_str()));
    if (!loaded) {
        why = IMG_GetError();
        return nullptr;
    }
    if (loaded->w <= 0 || loaded->h <= 0) {
        why = "empty or unreadable pixels";
        return nullptr;
    }
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        loaded = convertToRgba(loaded.get());
    }
    if (!loaded) {
        why = "empty or unreadable pixels";
    }
    return loaded;
}

// The pixels of a picture file of a known size; a file that no longer decodes to that size reports it
// and leaves the picture transparent.
SurfacePtr decodeOrTransparent(const std::string& fullPath, int width, int height) {
    std::string why;
    SurfacePtr pixels = decodeRgba(fullPath, why);
    if (pixels && (pixels->w != width || pixels->h != height)) {
        pixels.reset();
        why = "its size differs from its header's";
    }
    if (!pixels) {
        LoadFailures::report(LoadKind::Picture, fullPath,
                             "picture " + fullPath + ": cannot be decoded (" + why +
                                 "); it stays transparent");
        pixels = createRgbaSurface(width, height);
    }
    return pixels;
}

std::future<SurfacePtr> decodeLater(const std::string& fullPath, int width, int height) {
    IMG_Init(IMG_INIT_PNG); // here, so the workers only read the loader's state
    return std::async(std::launch::async, [fullPath, width, height] {
        SurfacePtr pixels = decodeOrTransparent(fullPath, width, height);
        SDL_TLSCleanup(); // SDL keeps its error text per thread and frees it only for threads of its own
        return pixels;
    });
}

} // namespace

Ref<Texture> Texture::createWithSurface(SurfacePtr surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        return nullptr;
    }
    // Surfaces already in RGBA32 are taken over without a copy; others are converted, because
    // isOpaque relies on this byte order.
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
    if (!t) {
        if (error) {
            *error = "picture " + fullPath + ": cannot be decoded (empty or unreadable pixels)";
        }
        return nullptr;
    }
    t->path_ = fullPath;
    return t;
}

Ref<Texture> Texture::createDecodingInBackground(const std::string& fullPath, std::string* error) {
#ifdef __EMSCRIPTEN__
    // The browser build has one thread: the picture is decoded here and now.
    return createWithFile(fullPath, error);
#endif
    int width = 0, height = 0;
    if (!readPngSize(fullPath, width, height)) {
        return createWithFile(fullPath, error);
    }
    return createInitialized<Texture>(width, height, decodeLater(fullPath, width, height), fullPath);
}

SDL_Surface* Texture::pixels() const {
    if (decoding_.valid()) {
        surface_ = decoding_.get();
    } else if (!surface_) {
        surface_ = decodeOrTransparent(path_, width_, height_);
    }
    return surface_.get();
}

std::size_t Texture::residentBytes() const {
    const std::size_t picture = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    return picture * ((surface_ || decoding_.valid() ? 1 : 0) + device_.size());
}

void Texture::releaseResources() {
    if (!isReloadable()) {
        return;
    }
    if (decoding_.valid()) {
        decoding_.wait(); // the worker must not outlive what it decodes for
        decoding_ = {};
    }
    surface_.reset();
    for (DeviceTexture& d : device_) {
        SDL_DestroyTexture(d.texture);
    }
    device_.clear();
}

void Texture::releasePixels() {
    if (!isReloadable() ||
        (decoding_.valid() && decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)) {
        return;
    }
    if (surface_ || decoding_.valid()) {
        static_cast<void>(isOpaque()); // looked at while the pixels are here
    }
    decoding_ = {};
    surface_.reset();
}

void Texture::prepare() {
#ifndef __EMSCRIPTEN__ // one thread there: the first use decodes
    if (isReloadable() && !surface_ && !decoding_.valid() && device_.empty()) {
        decoding_ = decodeLater(path_, width_, height_);
    }
#endif
}

bool Texture::isOpaque() const {
    // Negative means not yet known; the answer is then kept as 0 or 1, so the pixels are scanned
    // once. The scan starts from 1, and the first pixel with alpha below 255 ends both loops.
    if (opaque_ < 0) {
        opaque_ = 1;
        const SDL_Surface* surface = pixels();
        const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
        for (int y = 0; y < surface->h && opaque_; ++y) {
            const std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                if (row[x * 4 + 3] != 255) { // RGBA32: alpha is the fourth byte of each pixel
                    opaque_ = 0;
                    break;
                }
            }
        }
    }
    return opaque_ == 1;
}

namespace {

// A streaming texture in the picture's own format, as SDL_CreateTextureFromSurface makes a static one
// when the renderer takes that format; null when it does not.
SDL_Texture* makeReadable(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return nullptr;
    }
    const Uint32 format = surface->format->format;
    if (std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) ==
        info.texture_formats + info.num_texture_formats) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

} // namespace

Texture::Texture() {
    liveTextures().insert(this);
}

bool Texture::init(SurfacePtr surface) {
    // Needs a surface that is not null, which createWithSurface has checked; the size is read
    // after the move, from the member.
    surface_ = std::move(surface);
    width_ = surface_->w;
    height_ = surface_->h;
    return true;
}

bool Texture::init(int width, int height, std::future<SurfacePtr> decoding, std::string path) {
    width_ = width;
    height_ = height;
    decoding_ = std::move(decoding);
    path_ = std::move(path);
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
    // Updates the textures already made; getTextureFor applies smooth_ to those made later.
    for (DeviceTexture& d : device_) {
        d.scale = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        SDL_SetTextureScaleMode(d.texture, d.scale);
    }
}

Texture::DeviceTexture* Texture::getTextureFor(SDL_Renderer* renderer, std::uint64_t rendererSerial,
                                               bool readable) {
    for (DeviceTexture& d : device_) {
        if (d.serial == rendererSerial) {
            return &d;
        }
    }
    SDL_Surface* surface = pixels();
    SDL_Texture* t = readable ? makeReadable(renderer, surface) : nullptr;
    readable = t != nullptr;
    if (!t) {
        t = SDL_CreateTextureFromSurface(renderer, surface);
    }
    if (!t) {
        return nullptr;
    }
    if (!alphaRuns_.isKnown()) {
        alphaRuns_ = AlphaRuns::find(*surface);
    }
    static std::uint64_t made = 0;
    DeviceTexture d{rendererSerial, t, ++made};
    d.readable = readable;
    d.scale = smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_SetTextureBlendMode(t, d.blend);
    SDL_SetTextureScaleMode(t, d.scale);
    device_.push_back(d);
    if (isReloadable()) {
        static_cast<void>(isOpaque()); // looked at while the pixels are here
        surface_.reset();              // the renderer holds its own copy
    }
    return &device_.back();
}

void Texture::forgetRenderer(std::uint64_t rendererSerial) {
    // Call this before SDL_DestroyRenderer, which frees the renderer's textures itself; the
    // entries left here would then point to freed memory.
    for (Texture* texture : liveTextures()) {
        auto& d = texture->device_;
        for (auto it = d.begin(); it != d.end();) {
            if (it->serial == rendererSerial) {
                SDL_DestroyTexture(it->texture);
                // erase returns the next entry, so the iterator advances by itself only when
                // nothing was removed.
                it = d.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace engine
