#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerDevice.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Plays nothing, but keeps every voice for exactly as long as its file lasts, measured on the frame
/// clock: tests and headless runs see the same finishes on the same frames every time. The lengths
/// are decoded by SDL_mixer on SDL's output-less "dummy" driver.
class SilentAudioBackend : public AudioBackend {
public:
    SilentAudioBackend();

    bool start(int voice, const std::string& fullPath, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int, float) override {}
    std::vector<int> takeFinished() override;
    void advance(double dtSeconds) override;

    /// Why lengths cannot be measured (no decoder could open), or empty.
    const std::string& getDecoderError() const { return decoderError_; }

private:
    struct Voice {
        double lengthSeconds;
        double positionSeconds = 0;
        bool loop;
        bool paused = false;
    };
    /// The file's length in seconds, or a negative value when it cannot be decoded.
    double lengthOf(const std::string& fullPath);

    std::unique_ptr<MixerDevice> decoder_;
    std::string decoderError_;
    std::unordered_map<std::string, double> lengths_;
    std::map<int, Voice> voices_;
    std::vector<int> finished_;
};

} // namespace engine
