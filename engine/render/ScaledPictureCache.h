#pragma once

#include "engine/render/CopyTiles.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

/// Pictures the software renderer copies at another size than their own, kept scaled. SDL scales such a
/// copy through two temporary pictures on every draw: megabytes a frame for a background on a window
/// larger than the design, most of a frame's time. A region drawn at one size in three frames running is
/// scaled once into a texture of that size and copied 1:1 from then on. For linear filtering, a copy that
/// stays inside the clip gets the same pixels either way; one cut by a clip keeps the whole picture's
/// sampling, where SDL would sample the cut part afresh.
class ScaledPictureCache {
public:
    /// Scaled copies kept at most: a few screens' worth.
    static constexpr std::size_t kMaxBytes = 24u << 20;
    /// A copy is made once it was asked for in this many frames running before this one. Until then the
    /// part that shows is stretched each frame, which costs less than making a copy a zoom easing in or
    /// out would only hold for a few frames.
    static constexpr std::uint64_t kSteadyFrames = 8;
    /// A copy not drawn for this many frames goes; a large one (kMinTiledPixels) sooner, as a zoom leaves
    /// many behind.
    static constexpr std::uint64_t kMaxIdleFrames = 30;
    static constexpr std::uint64_t kMaxIdleFramesOfLarge = 2;

    /// A copy at least this large is looked at for parts to leave out or copy unblended.
    static constexpr int kMinTiledPixels = 256 * 256;

    /// A picture scaled ahead: its texture, and the parts worth copying (none: copy it whole).
    struct Scaled {
        Texture::DeviceTexture device;
        CopyTiles tiles;
        int width = 0, height = 0;
    };

    /// A copy that takes the pixels as they are, neither blended nor tinted: what an opaque picture's
    /// copies in the output's format serve.
    static bool isPlain(SDL_BlendMode blend, SDL_Color color) {
        return blend == SDL_BLENDMODE_NONE && color.r == 255 && color.g == 255 && color.b == 255;
    }

    explicit ScaledPictureCache(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~ScaledPictureCache();
    ScaledPictureCache(const ScaledPictureCache&) = delete;
    ScaledPictureCache& operator=(const ScaledPictureCache&) = delete;

    /// `region` of `source` scaled to `width` x `height` pixels, to be copied 1:1; null until the same
    /// copy was asked for in each of the last kSteadyFrames frames, or when it would not fit. Making it sets
    /// `source` to plain copying.
    Scaled* find(Texture::DeviceTexture& source, const SDL_Rect& region, int width, int height);
    /// Notes a draw of `region` at `width` x `height` in this frame, once per draw; true when the same
    /// draw (the region's first, second, ... of the frame) had another size in the last frame (a zoom,
    /// say).
    bool noteSize(const Texture::DeviceTexture& source, const SDL_Rect& region, int width, int height);
    /// For a picture drawn at a changing size well below its own (a zoom): the region halved as often as
    /// it stays at least `width` x `height`, for SDL to scale from instead of the whole picture, which it
    /// would copy into a temporary first. Null when the region is not twice that size.
    /// `plain`: made in the output's format, as zoomSource is, for an opaque picture drawn without blending.
    Scaled* reduced(Texture::DeviceTexture& source, const SDL_Rect& region, int width, int height,
                    bool plain);
    /// For an opaque picture drawn at a changing size without blending or tint (a zoom): its region in the
    /// output's format, which SDL scales straight into the output (from the picture's own format it
    /// would convert it through a temporary first). Null when it cannot be made.
    Scaled* zoomSource(Texture::DeviceTexture& source, const SDL_Rect& region);
    /// Ends a frame: copies left idle too long go.
    void endFrame();
    /// Drops every copy (the pictures they came from are going).
    void clear();

    std::size_t size() const { return copies_.size(); }

private:
    struct Key {
        std::uint64_t source;
        int x, y, w, h, width, height;
        /// 0: the source's own format, which a copy standing for the source's pixels must have.
        Uint32 format = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    /// A region of a picture, and which of its draws in a frame (sprites of one kind come in the same
    /// order every frame).
    struct Region {
        std::uint64_t source;
        int x, y, w, h;
        int draw = 0;
        bool operator==(const Region&) const = default;
    };
    struct RegionHash {
        std::size_t operator()(const Region& r) const {
            return KeyHash{}({r.source, r.x, r.y, r.w, r.h, r.draw, 0});
        }
    };
    /// The size a draw was last made at.
    struct Seen {
        std::uint64_t frame;
        int width, height;
    };
    /// How often a region was drawn in a frame.
    struct Draws {
        std::uint64_t frame;
        int count;
    };
    struct Copy {
        Scaled scaled;
        std::size_t bytes;
        std::uint64_t lastUsed;
    };
    using Copies = std::unordered_map<Key, Copy, KeyHash>;

    Scaled* make(Texture::DeviceTexture& source, const SDL_Rect& region, const Key& key);
    /// The copy kept for `key`, marked used in this frame; null when there is none.
    Scaled* use(const Key& key);
    void evictOldestUntil(std::size_t freeBytes);
    Copies::iterator drop(Copies::iterator it);

    SDL_Renderer* sdl_;
    std::uint64_t frame_ = 0;
    Copies copies_;
    /// Copies asked for but not made yet: since when they were asked for in every frame, and when last.
    struct Asked {
        std::uint64_t since, last;
    };
    std::unordered_map<Key, Asked, KeyHash> asked_;
    std::unordered_map<Region, Seen, RegionHash> seen_;
    std::unordered_map<Region, Draws, RegionHash> draws_;
    std::size_t bytes_ = 0;
};

} // namespace engine
