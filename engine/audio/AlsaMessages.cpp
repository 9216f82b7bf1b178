#include "engine/audio/AlsaMessages.h"

#include <dlfcn.h>

namespace engine {

namespace {

// ALSA's error handler, declared here: the library is SDL's to load, not ours to link.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void silenceAlsaMessages() {
#ifdef __EMSCRIPTEN__
    return; // a browser has no ALSA, and no dlopen to look for it with
#endif
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) {
        return;
    }
    if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) {
        reinterpret_cast<SetAlsaErrorHandler>(set)(&dropAlsaMessage);
    }
    dlclose(alsa);
}

} // namespace engine
