/*
 * Opens SDL's audio subsystem and SDL_mixer as one unit, undoing the earlier steps when a later
 * one fails, and closes them in reverse order on destruction.
 */
#include "engine/audio/MixerDevice.h"

#include "engine/audio/AlsaMessages.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

namespace engine {

std::unique_ptr<MixerDevice> MixerDevice::open(const char* driver, std::string* error) {
    auto fail = [error](const char* what) {
        if (error) {
            *error = std::string(what) + ": " + SDL_GetError();
        }
        return nullptr;
    };
    if (driver) {
        // Above the environment's SDL_AUDIODRIVER, and only for this start-up.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    int initFailed = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) {
        // Reset before the result is checked, so that the hint is dropped after a failed start-up
        // too.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (initFailed != 0) {
        return fail("SDL audio");
    }
    silenceAlsaMessages();
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("SDL_mixer");
    }
    std::unique_ptr<MixerDevice> device(new MixerDevice());
    Uint16 format = 0;
    // Reads back the rate and channel count in effect rather than assuming the requested 44100 and
    // 2.
    Mix_QuerySpec(&device->frequency_, &format, &device->channels_);
    return device;
}

MixerDevice::~MixerDevice() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace engine
