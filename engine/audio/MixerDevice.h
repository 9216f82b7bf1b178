#pragma once

#include <memory>
#include <string>

namespace engine {

/// SDL's audio subsystem with SDL_mixer opened on it, for as long as the object lives. Only one may be
/// open at a time.
class MixerDevice {
public:
    /// `driver` names an SDL audio driver ("dummy" outputs nothing but still decodes); null lets SDL
    /// choose the machine's own. Null with `error` filled when SDL or SDL_mixer cannot open.
    static std::unique_ptr<MixerDevice> open(const char* driver, std::string* error);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    int getFrequency() const { return frequency_; }
    int getChannels() const { return channels_; }

private:
    MixerDevice() = default;
    int frequency_ = 0;
    int channels_ = 0;
};

} // namespace engine
