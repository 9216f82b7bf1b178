#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerDevice.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// Plays through SDL_mixer: one mixer channel per voice, the decoded files cached by path. The mixer
/// reports ended channels on its own thread; they are noted here and collected by the engine on the
/// main thread. Only one may exist at a time (SDL_mixer has one channel-finished hook).
class MixerAudioBackend : public AudioBackend {
public:
    /// Null with `error` filled when no audio device opens.
    static std::unique_ptr<MixerAudioBackend> create(std::string* error);
    ~MixerAudioBackend() override;

    bool start(int voice, const std::string& fullPath, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    std::vector<int> takeFinished() override;

private:
    explicit MixerAudioBackend(std::unique_ptr<MixerDevice> device);
    static void channelFinished(int channel);
    Mix_Chunk* chunkFor(const std::string& fullPath);
    /// Reserves a free channel for the voice, growing the mixer's channels when all are busy.
    int claimChannel(int voice);
    /// The channel playing a voice, or -1.
    int channelOf(int voice) const;

    std::unique_ptr<MixerDevice> device_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;

    // Shared with the mixer's thread.
    mutable std::mutex mutex_;
    std::vector<int> channelVoice_; ///< the voice on each channel, -1 when free
    std::vector<int> finished_;
};

} // namespace engine
