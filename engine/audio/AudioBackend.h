#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The part of the audio engine that makes (or pretends to make) sound. The engine keeps the
/// bookkeeping of ids; a backend only runs voices under the ids it is given. Called on the main
/// thread, except that `takeFinished` may collect voices that a backend's own thread saw end.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts a voice of the file at a full path; false when the file cannot be played.
    virtual bool start(int voice, const std::string& fullPath, bool loop, float volume) = 0;
    /// Stops a voice at once; a stopped voice is never reported as finished.
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    /// 0..1.
    virtual void setVolume(int voice, float volume) = 0;

    /// The voices that reached their end by themselves since the last call, in the order they ended.
    virtual std::vector<int> takeFinished() = 0;
    /// Called, from whichever thread notices it, when a voice has ended by itself.
    void setFinishNotifier(std::function<void()> notifier) { notifier_ = std::move(notifier); }

    /// One frame of the engine's frame clock. Only a backend without a device of its own uses it.
    virtual void advance(double dtSeconds) { (void)dtSeconds; }

protected:
    void notifyFinished() const {
        if (notifier_) {
            notifier_();
        }
    }

private:
    std::function<void()> notifier_;
};

} // namespace engine
