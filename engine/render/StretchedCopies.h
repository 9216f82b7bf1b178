#pragma once

#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <vector>

namespace engine {

/// Copies at another size than the picture's own on SDL's software renderer, with linear filtering,
/// stretched here instead of by SDL: only the part that shows, into a scratch texture copied 1:1. SDL
/// stretches each such copy into temporaries as large as the copy (for one reaching past the output's
/// edges, the whole copy, to show a part of it), megabytes a draw while a picture zooms. The pixels are
/// SDL's own: the same stretch, the same part of it, the same blend.
class StretchedCopies {
public:
    /// What SDL does with a copy to `to` (output pixels, whole, after the viewport) within `clip`, the
    /// output's clip (viewport and clip rectangle): it stretches region `from` of the picture to
    /// `width` x `height` and shows `part` of that at `at`.
    struct Plan {
        SDL_Rect from;
        int width = 0, height = 0;
        SDL_Rect part;
        SDL_Rect at;
    };
    /// False when SDL would copy it 1:1 (or its size is nothing); an empty `part` when nothing shows.
    static bool plan(const SDL_Rect& source, int textureWidth, int textureHeight, const SDL_Rect& to,
                     const SDL_Rect& clip, int outputWidth, int outputHeight, Plan& plan);

    explicit StretchedCopies(SDL_Renderer* sdl);
    ~StretchedCopies();
    StretchedCopies(const StretchedCopies&) = delete;
    StretchedCopies& operator=(const StretchedCopies&) = delete;

    /// The part of a copy that shows, stretched: `area` of `scratch`, to be copied 1:1 to `at` (output
    /// pixels) with the copy's tint and blend. No scratch when nothing shows.
    struct Stretched {
        Texture::DeviceTexture* scratch = nullptr;
        SDL_Rect area{}, at{};
    };
    /// Stretches the part of the copy of `source` of a readable picture to `to` (output pixels, as SDL
    /// would place it) that shows within the output's `clip`. False when SDL has to do it (the picture
    /// is not readable, this SDL stretches otherwise, or the sizes are beyond it).
    bool stretch(Texture::DeviceTexture& picture, const SDL_Rect& source, const SDL_Rect& to,
                 const SDL_Rect& clip, int outputWidth, int outputHeight, Stretched& stretched);
    /// Frees the scratch textures (the renderer's textures are going).
    void clear();

private:
    /// A streaming texture of one format, at least as large as any part stretched so far.
    struct Scratch {
        Uint32 format;
        Texture::DeviceTexture device;
        int width, height;
    };
    Scratch* scratchFor(Uint32 format, int width, int height);

    SDL_Renderer* sdl_;
    bool matchesSdl_;
    std::vector<Scratch> scratch_;
};

} // namespace engine
