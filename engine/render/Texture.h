#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/AlphaRuns.h"
#include "engine/render/SdlHandles.h"

#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace engine {

/// A picture in memory: RGBA pixels on the CPU side, and for each renderer that draws the picture its
/// own SDL texture, made on first use and dropped when that renderer goes. One pixel is one design
/// point. A picture made from a file is reloadable: once a renderer has it, its pixels are freed, and
/// whatever reads them later decodes the file again.
class Texture : public RefCounted {
public:
    /// Takes the surface over (any format; converted to RGBA). Null when the surface is null or empty.
    static Ref<Texture> createWithSurface(SurfacePtr surface);
    /// Loads a PNG (or anything SDL_image reads) from a full path; null with `error` filled on failure.
    static Ref<Texture> createWithFile(const std::string& fullPath, std::string* error = nullptr);
    /// The same for a large picture not needed at once: a PNG's size is read from its header and its
    /// pixels are decoded on a worker thread, waited for by whatever needs them. Pixels that then fail
    /// to decode stay transparent, and say why to LoadFailures. Other files are loaded as createWithFile
    /// does.
    static Ref<Texture> createDecodingInBackground(const std::string& fullPath, std::string* error = nullptr);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// RGBA pixels, rows top first. For a reloadable picture, valid until it is next handed to a renderer
    /// or released.
    const SDL_Surface* getSurface() const { return pixels(); }

    /// Made from a file, so releaseResources() loses nothing.
    bool isReloadable() const { return !path_.empty(); }
    /// Bytes of pixels held now, on the CPU side and in the renderers' textures.
    std::size_t residentBytes() const;
    /// A reloadable picture frees its pixels and SDL textures; they come back on the next use.
    void releaseResources();
    /// A reloadable picture whose pixels are decoded frees them, keeping its SDL textures; one still
    /// decoding keeps on.
    void releasePixels();
    /// A reloadable picture holding nothing starts decoding its file on a worker thread, so that the
    /// draw that needs it waits less.
    void prepare();

    /// Every pixel fully opaque, so that what lies behind the picture cannot show; found on the first
    /// call and kept (the pixels never change).
    bool isOpaque() const;

    /// Where each row shows and is opaque; found when the picture is first handed to a renderer, while
    /// its pixels are here, and kept. Unknown before.
    const AlphaRuns& getAlphaRuns() const { return alphaRuns_; }

    /// Linear filtering when scaled (the default); off gives hard pixel edges.
    void setSmoothScaling(bool smooth);
    bool isSmoothScaling() const { return smooth_; }

    /// The SDL texture made for one renderer, with the drawing state last set on it: the renderer keeps
    /// these up to date, so it calls SDL only when a draw needs another state.
    struct DeviceTexture {
        std::uint64_t serial;
        SDL_Texture* texture;
        /// Unique to this SDL texture: one made later at the same address is another.
        std::uint64_t id = 0;
        SDL_Color modulation{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        /// Its pixels can be read (SDL_LockTexture): a renderer that keeps them in memory asks for that.
        bool readable = false;
    };
    /// The SDL texture for a renderer, made on first use (`readable` if the renderer can and asks);
    /// null when SDL cannot make it. Valid until the next call for another renderer.
    DeviceTexture* getTextureFor(SDL_Renderer* renderer, std::uint64_t rendererSerial, bool readable = false);
    /// Called by a renderer that is about to be destroyed: SDL frees its textures with it.
    static void forgetRenderer(std::uint64_t rendererSerial);

protected:
    Texture();
    /// Takes an RGBA surface.
    bool init(SurfacePtr surface);
    /// Takes the decoding of an RGBA picture of that size from a file.
    bool init(int width, int height, std::future<SurfacePtr> decoding, std::string path);
    ~Texture() override;

private:
    /// The pixels, once a decoding still running has finished; a released picture decodes its file.
    SDL_Surface* pixels() const;

    mutable SurfacePtr surface_;
    /// The file of a reloadable picture; empty for pixels made at run time.
    std::string path_;
    mutable std::future<SurfacePtr> decoding_;
    int width_ = 0;
    int height_ = 0;
    std::vector<DeviceTexture> device_;
    bool smooth_ = true;
    /// -1 until isOpaque() first looks, then 0 or 1.
    mutable int opaque_ = -1;
    AlphaRuns alphaRuns_;
};

} // namespace engine
