#pragma once

#include "engine/audio/AudioBackend.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class PendingAudioBackend;

enum class AudioOutput {
    /// The machine's sound device through SDL_mixer.
    Device,
    /// No sound, the same bookkeeping on the frame clock (tests, headless runs).
    Silent,
};

enum class AudioState { Unknown, Playing, Paused };

/// What a sound is, for the player's levels: each channel's level (0..1) scales every sound of it.
enum class AudioChannel { Effects, Music };

/// Plays sound files under ids. Main thread only. An id names one playing of a file from `play` until
/// it ends or is stopped; ids are never reused. Operations on ids the engine does not know (-1, ended,
/// stopped) are ignored.
class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    /// The id and the file name as given to `play`.
    using FinishCallback = std::function<void(int audioId, const std::string& file)>;
    using OpenedCallback = std::function<void(AudioOutput)>;
    /// Opens an output off the main thread; null when none opens.
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;

    static AudioEngine& shared();

    /// Chooses the output. Device falls back to Silent when no sound device opens; the result says
    /// which one runs. A running output is ended first. Without a call, the first `play` starts Silent,
    /// so nothing sounds unless the host asks for it.
    AudioOutput start(AudioOutput wanted);
    /// Opens the machine's sound device on a worker thread and returns at once, so that the first
    /// frames need not wait for it. Meanwhile ids, states and volumes work as usual, and the sounds
    /// asked for start once the device is open (in silence, Silent, when none opens); a sound that
    /// cannot start then ends at once. `onOpened` runs on the main thread, in the frame that finds the
    /// device open. SDL starts its audio subsystem on that thread: while `isOpening()`, the main thread
    /// must not start or quit SDL subsystems nor set SDL hints. A running output is ended first.
    void startDeviceInBackground(OpenedCallback onOpened = {});
    /// The same with the opening given, run on the worker thread.
    void startOpening(Opener open, OpenedCallback onOpened);
    bool isOpening() const { return pending_ != nullptr; }
    /// Stops every sound without calling back and closes the output; waits for an opening first.
    void end();
    bool isStarted() const { return backend_ != nullptr; }
    AudioOutput getOutput() const { return output_; }

    /// Plays a file found through the search paths at a volume (0..1); kInvalidId when it cannot be
    /// found or decoded (reported to LoadFailures).
    int play(const std::string& file, bool loop = false, float volume = 1.0f,
             AudioChannel channel = AudioChannel::Effects);
    /// Ends the sound at once; its finish callback never runs.
    void stop(int audioId);
    void stopAll();
    void pause(int audioId);
    void resume(int audioId);
    /// Pauses every playing sound; resumeAll resumes those, not the ones paused one by one.
    void pauseAll();
    void resumeAll();
    void setVolume(int audioId, float volume);
    /// The volume of a known id as set, before its channel's level, else 0.
    float getVolume(int audioId) const;
    /// Takes effect at once on the sounds playing. 1 at start.
    void setChannelLevel(AudioChannel channel, float level);
    float getChannelLevel(AudioChannel channel) const;
    AudioState getState(int audioId) const;
    /// Runs once, on the main thread in a later frame, when the sound ends by itself (never for a
    /// loop). Replaces an earlier callback of the id.
    void setFinishCallback(int audioId, FinishCallback callback);

private:
    AudioEngine() = default;
    struct Sound {
        std::string file;
        float volume = 1.0f;
        AudioChannel channel = AudioChannel::Effects;
        AudioState state = AudioState::Playing;
        bool pausedByPauseAll = false;
        FinishCallback onFinish;
    };
    void ensureStarted();
    /// Installs a backend as the output and starts delivering its finishes.
    void install(std::unique_ptr<AudioBackend> backend);
    /// Takes over the opened output and starts the sounds asked for meanwhile.
    void finishOpening();
    /// Delivers the finishes the backend has collected.
    void deliverFinished();
    void onFrame(double dtSeconds);
    /// What the output plays a sound at.
    float heardVolume(const Sound& sound) const;

    std::unique_ptr<AudioBackend> backend_;
    /// The backend while it is a stand-in for an output still opening.
    PendingAudioBackend* pending_ = nullptr;
    OpenedCallback onOpened_;
    AudioOutput output_ = AudioOutput::Silent;
    int frameHookKey_ = 0;
    int nextId_ = 0;
    std::map<int, Sound> sounds_;
    float effectsLevel_ = 1.0f;
    float musicLevel_ = 1.0f;
};

} // namespace engine
