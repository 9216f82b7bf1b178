#pragma once

#include "engine/audio/AudioBackend.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace engine {

/// Stands in while a sound device opens on a worker thread, so the frames need not wait for it. It
/// keeps the voices asked for meanwhile, with their volumes and pauses, to be started on the opened
/// output; stopped ones are forgotten. Nothing ends while it stands in.
class PendingAudioBackend : public AudioBackend {
public:
    /// Runs on the worker thread; null when no device opens.
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;

    struct Voice {
        std::string fullPath;
        bool loop;
        float volume;
        bool paused = false;
    };

    explicit PendingAudioBackend(Opener open);
    /// Waits for the worker; what it opened is closed.
    ~PendingAudioBackend() override;

    /// The worker has finished, with or without a device.
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    /// Waits for the worker; the opened output, or null.
    std::unique_ptr<AudioBackend> takeOpened();
    /// The voices still wanted, by id (the order they were started in).
    const std::map<int, Voice>& getVoices() const { return voices_; }

    bool start(int voice, const std::string& fullPath, bool loop, float volume) override;
    void stop(int voice) override { voices_.erase(voice); }
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    std::vector<int> takeFinished() override { return {}; }

private:
    std::unique_ptr<AudioBackend> opened_; ///< written by the worker before `done_`
    std::atomic<bool> done_{false};
    std::thread worker_;
    std::map<int, Voice> voices_;
};

} // namespace engine
