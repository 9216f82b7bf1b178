/*
 * Sets up SDL's software renderer on a memory surface and takes it down again, with presenting
 * switched off.
 */
#include "engine/render/HeadlessRenderer.h"

namespace engine {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::create(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        return nullptr;
    }
    SurfacePtr target(
        SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_RGB888));
    if (!target) {
        return nullptr;
    }
    // Draws straight into the target's pixels, so the surface must outlive it.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
    if (!sdl) {
        return nullptr;
    }
    return std::unique_ptr<HeadlessRenderer>(new HeadlessRenderer(std::move(target), sdl));
}

HeadlessRenderer::HeadlessRenderer(SurfacePtr target, SDL_Renderer* sdl)
    : Renderer(sdl), target_(std::move(target)) {
    setPresentEnabled(false);
    setOutputSurface(target_.get());
}

HeadlessRenderer::~HeadlessRenderer() {
    // SDL frees a renderer's textures with it, so ours must be forgotten first.
    releaseDeviceTextures();
    // Done in the body because target_ is destroyed only after it, so the surface still exists
    // here.
    SDL_DestroyRenderer(getSdlRenderer());
}

} // namespace engine
