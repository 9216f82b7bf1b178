/*
 * Compares a PNG with a stored reference pixel by pixel, using SDL surfaces brought to one common
 * format. The picture is loaded, cropped, and then either saved as the new reference or checked
 * against the existing one. While checking, a map of the differences is built alongside; it
 * reaches the disk only when some pixel differs.
 */
#include "PictureMatch.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace picture_testing {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// RGBA bytes in memory order, so pixels compare as plain words whatever the file's own format.
Surface loadRgba(const std::string& path) {
    // Null when either the load or the conversion fails; callers must test for it before use.
    Surface loaded(IMG_Load(path.c_str()));
    return Surface(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
}

Surface cropped(SDL_Surface* whole, Crop crop) {
    // An empty width or height selects the whole picture and discards x and y as well.
    if (crop.w <= 0 || crop.h <= 0) {
        crop = {0, 0, whole->w, whole->h};
    }
    Surface part(SDL_CreateRGBSurfaceWithFormat(0, crop.w, crop.h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Rect from{crop.x, crop.y, crop.w, crop.h};
    // Copies the pixels with their alpha unchanged. Blending would mix translucent pixels into the
    // zeroed target and alter their colours.
    SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(whole, &from, part.get(), nullptr);
    return part;
}

Uint32* row(SDL_Surface* s, int y) {
    // Rows are `pitch` bytes apart, which may be more than width times 4, so the step is made in
    // bytes before the cast.
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
}

} // namespace

testing::AssertionResult matchesReference(const std::string& actualPng, const std::string& name, Crop crop) {
    Surface whole = loadRgba(actualPng);
    if (!whole) {
        return testing::AssertionFailure() << actualPng << ": cannot be read: " << IMG_GetError();
    }
    // Only the actual picture is cropped; the reference is stored already cropped and is compared
    // whole.
    Surface actual = cropped(whole.get(), crop);
    const std::filesystem::path reference = std::filesystem::path(PICTURE_REFERENCE_DIR) / (name + ".png");
    // Comes before the reference is loaded, so a missing one can be created. Values other than "1"
    // leave the comparison on.
    if (const char* update = std::getenv("PICTURES_UPDATE"); update && std::string(update) == "1") {
        if (IMG_SavePNG(actual.get(), reference.c_str()) != 0) {
            return testing::AssertionFailure() << reference << ": cannot be written: " << IMG_GetError();
        }
        return testing::AssertionSuccess() << reference << " written";
    }
    Surface expected = loadRgba(reference.string());
    if (!expected) {
        return testing::AssertionFailure() << reference << ": missing (PICTURES_UPDATE=1 writes it)";
    }
    // The loop reads both pictures with the actual one's width and height, so unequal sizes must
    // end here.
    if (expected->w != actual->w || expected->h != actual->h) {
        return testing::AssertionFailure() << name << ": " << actual->w << "x" << actual->h
                                           << " against a reference of " << expected->w << "x" << expected->h;
    }
    Surface map(SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_RGBA32));
    long differing = 0;
    // The bounds start inside out so that the first difference sets both ends: a single one at (5,
    // 7) is reported as x 5..5, y 7..7.
    int minX = actual->w, minY = actual->h, maxX = -1, maxY = -1, largest = 0;
    for (int y = 0; y < actual->h; ++y) {
        const Uint32* a = row(actual.get(), y);
        const Uint32* e = row(expected.get(), y);
        Uint32* m = row(map.get(), y);
        for (int x = 0; x < actual->w; ++x) {
            const auto* pa = reinterpret_cast<const Uint8*>(&a[x]);
            const auto* pe = reinterpret_cast<const Uint8*>(&e[x]);
            auto* pm = reinterpret_cast<Uint8*>(&m[x]);
            if (a[x] == e[x]) {
                // The reference, dimmed, so the differences stand out where they are.
                pm[0] = pe[0] / 4, pm[1] = pe[1] / 4, pm[2] = pe[2] / 4, pm[3] = 255;
                continue;
            }
            ++differing;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
            // Alpha counts like the colours. The bytes are subtracted as ints, so 10 against 250
            // gives 240 without wrapping.
            for (int c = 0; c < 4; ++c) {
                largest = std::max(largest, std::abs(pa[c] - pe[c]));
            }
            pm[0] = 255, pm[1] = 0, pm[2] = 0, pm[3] = 255;
        }
    }
    if (differing == 0) {
        return testing::AssertionSuccess();
    }
    const std::filesystem::path out = PICTURE_OUTPUT_DIR;
    std::filesystem::create_directories(out);
    const std::string actualOut = (out / (name + "-actual.png")).string();
    const std::string mapOut = (out / (name + "-differences.png")).string();
    IMG_SavePNG(actual.get(), actualOut.c_str());
    IMG_SavePNG(map.get(), mapOut.c_str());
    return testing::AssertionFailure()
           << name << ": " << differing << " pixels differ from the reference, in x " << minX << ".." << maxX
           << ", y " << minY << ".." << maxY << ", by up to " << largest << " in a channel; see " << actualOut
           << " and " << mapOut;
}

} // namespace picture_testing
