/*
 * Gives each sound an id and a bookkeeping entry, and drives one replaceable backend that does the
 * playing. play resolves the file, starts a voice and stores the entry; later calls look the id up
 * and pass the change on. Ends travel back through a task posted to the main thread, or through
 * the frame hook, into deliverFinished, which drops the entry and runs its callback. While a
 * device is opening, a pending backend collects the voices, and onFrame swaps in the real output
 * through finishOpening. Callbacks may re-enter the engine, so they are moved out of its state
 * before they run.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/PendingAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"
#include "engine/scene/SceneController.h"

#include <SDL2/SDL_thread.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// NaN is caught first because std::clamp would pass it through, its comparisons with NaN being
// false. Other values are limited: 1.7 becomes 1 and -0.2 becomes 0.
float clampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

AudioEngine& AudioEngine::shared() {
    // Never destroyed: finishes posted from the mixer's thread may still arrive at exit.
    static AudioEngine* instance = new AudioEngine();
    return *instance;
}

AudioOutput AudioEngine::start(AudioOutput wanted) {
    // The old backend has to be gone before a new device is tried, since MixerAudioBackend::create
    // refuses while another instance exists.
    end();
    std::unique_ptr<AudioBackend> backend;
    if (wanted == AudioOutput::Device) {
        backend = MixerAudioBackend::create(nullptr);
    }
    output_ = backend ? AudioOutput::Device : AudioOutput::Silent;
    install(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>());
    return output_;
}

void AudioEngine::startDeviceInBackground(OpenedCallback onOpened) {
    startOpening(
        []() -> std::unique_ptr<AudioBackend> {
            std::unique_ptr<AudioBackend> opened = MixerAudioBackend::create(nullptr);
            SDL_TLSCleanup(); // SDL keeps its error text per thread and frees it only for threads of its own
            return opened;
        },
        std::move(onOpened));
}

// end comes first because it also clears pending_ and onOpened_, which are then set for the new
// opening. The raw pending_ stays valid after the move, as backend_ then owns the same object.
void AudioEngine::startOpening(Opener open, OpenedCallback onOpened) {
    end();
    auto pending = std::make_unique<PendingAudioBackend>(std::move(open));
    pending_ = pending.get();
    onOpened_ = std::move(onOpened);
    output_ = AudioOutput::Silent;
    install(std::move(pending));
}

void AudioEngine::install(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    // Posted, not called: the mixer notices ends on its own thread.
    backend_->setFinishNotifier([] { MainThreadQueue::shared().post([] { shared().deliverFinished(); }); });
    // A nonzero key means the hook is already in place, so the second install of a background
    // opening does not add another and advance the clock twice per frame.
    if (frameHookKey_ == 0) {
        frameHookKey_ = SceneController::shared().addFrameHook([this](double dt) { onFrame(dt); });
    }
}

void AudioEngine::finishOpening() {
    std::unique_ptr<AudioBackend> opened = pending_->takeOpened();
    // Copied, because install replaces backend_ and so destroys the pending backend that owns this
    // map.
    const std::map<int, PendingAudioBackend::Voice> voices = pending_->getVoices();
    pending_ = nullptr;
    output_ = opened ? AudioOutput::Device : AudioOutput::Silent;
    install(opened ? std::move(opened) : std::make_unique<SilentAudioBackend>());
    std::vector<int> unplayable;
    for (const auto& [id, voice] : voices) {
        if (!backend_->start(id, voice.fullPath, voice.loop, voice.volume)) {
            unplayable.push_back(id);
        } else if (voice.paused) {
            // A voice starts out playing, so a pause asked for during the opening is applied
            // afterwards.
            backend_->pause(id);
        }
    }
    // Moved to a local so that the callback can start another opening, with its own onOpened_,
    // without being overwritten below.
    OpenedCallback onOpened = std::move(onOpened_);
    onOpened_ = nullptr;
    if (onOpened) {
        onOpened(output_);
    }
    // Whoever waits for the end of one (a limit on sounds at a time) must not wait for ever.
    for (int id : unplayable) {
        // Looked up again because onOpened or an earlier finish callback may have stopped the
        // sound.
        auto it = sounds_.find(id);
        if (it == sounds_.end()) {
            continue;
        }
        std::string file = std::move(it->second.file);
        FinishCallback onFinish = std::move(it->second.onFinish);
        const bool loop = voices.at(id).loop;
        sounds_.erase(it);
        if (onFinish && !loop) {
            onFinish(id, file);
        }
    }
}

void AudioEngine::end() {
    if (!backend_) {
        return;
    }
    SceneController::shared().removeFrameHook(frameHookKey_);
    frameHookKey_ = 0;
    std::map<int, Sound> gone;
    gone.swap(sounds_);
    for (const auto& [id, sound] : gone) {
        backend_->stop(id);
    }
    pending_ = nullptr;
    onOpened_ = nullptr;
    backend_.reset();
}

void AudioEngine::ensureStarted() {
    if (!backend_) {
        start(AudioOutput::Silent);
    }
}

void AudioEngine::onFrame(double dtSeconds) {
    if (pending_ && pending_->isDone()) {
        finishOpening();
    }
    // Finishes whose posted delivery was dropped (a queue cleared between tests) are caught here.
    deliverFinished();
    // Checked again, since a finish callback may have called end.
    if (backend_) {
        backend_->advance(dtSeconds);
    }
}

void AudioEngine::deliverFinished() {
    if (!backend_) {
        return;
    }
    for (int id : backend_->takeFinished()) {
        auto it = sounds_.find(id);
        if (it == sounds_.end()) {
            continue;
        }
        // Forgotten before the call, which may play, stop or end anything.
        std::string file = std::move(it->second.file);
        FinishCallback onFinish = std::move(it->second.onFinish);
        sounds_.erase(it);
        if (onFinish) {
            onFinish(id, file);
        }
    }
}

int AudioEngine::play(const std::string& file, bool loop, float volume, AudioChannel channel) {
    ensureStarted();
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (path.empty()) {
        LoadFailures::report(LoadKind::Sound, file, "sound " + file + ": not found in the search paths");
        return kInvalidId;
    }
    Sound sound;
    sound.file = file;
    sound.volume = clampVolume(volume);
    sound.channel = channel;
    // Taken before the start, so a failed start uses up a number. Ids begin at 0, which is a valid
    // id.
    int id = nextId_++;
    if (!backend_->start(id, path, loop, heardVolume(sound))) {
        return kInvalidId;
    }
    sounds_.emplace(id, std::move(sound));
    return id;
}

void AudioEngine::stop(int audioId) {
    auto it = sounds_.find(audioId);
    if (it == sounds_.end()) {
        return;
    }
    // Dropping the entry is what keeps the callback from running: a finish the backend has already
    // noted no longer finds its id in deliverFinished.
    sounds_.erase(it);
    backend_->stop(audioId);
}

void AudioEngine::stopAll() {
    std::map<int, Sound> gone;
    gone.swap(sounds_);
    for (const auto& [id, sound] : gone) {
        backend_->stop(id);
    }
}

void AudioEngine::pause(int audioId) {
    auto it = sounds_.find(audioId);
    if (it == sounds_.end()) {
        return;
    }
    // An explicit pause overrides pauseAll: with the flag cleared, resumeAll leaves this sound
    // paused even if pauseAll had paused it.
    it->second.pausedByPauseAll = false;
    if (it->second.state == AudioState::Playing) {
        it->second.state = AudioState::Paused;
        backend_->pause(audioId);
    }
}

void AudioEngine::resume(int audioId) {
    auto it = sounds_.find(audioId);
    if (it == sounds_.end()) {
        return;
    }
    it->second.pausedByPauseAll = false;
    if (it->second.state == AudioState::Paused) {
        it->second.state = AudioState::Playing;
        backend_->resume(audioId);
    }
}

void AudioEngine::pauseAll() {
    for (auto& [id, sound] : sounds_) {
        if (sound.state == AudioState::Playing) {
            sound.state = AudioState::Paused;
            sound.pausedByPauseAll = true;
            backend_->pause(id);
        }
    }
}

void AudioEngine::resumeAll() {
    for (auto& [id, sound] : sounds_) {
        if (sound.pausedByPauseAll) {
            sound.pausedByPauseAll = false;
            sound.state = AudioState::Playing;
            backend_->resume(id);
        }
    }
}

void AudioEngine::setVolume(int audioId, float volume) {
    auto it = sounds_.find(audioId);
    if (it == sounds_.end()) {
        return;
    }
    it->second.volume = clampVolume(volume);
    backend_->setVolume(audioId, heardVolume(it->second));
}

// A sound set to 0.5 on a channel at 0.4 is heard at 0.2, while getVolume still gives 0.5.
float AudioEngine::heardVolume(const Sound& sound) const {
    return sound.volume * getChannelLevel(sound.channel);
}

// Each sound's own volume is left alone, so raising the level again brings back the old balance,
// even after a level of 0.
void AudioEngine::setChannelLevel(AudioChannel channel, float level) {
    (channel == AudioChannel::Music ? musicLevel_ : effectsLevel_) = clampVolume(level);
    for (const auto& [id, sound] : sounds_) {
        if (sound.channel == channel) {
            backend_->setVolume(id, heardVolume(sound));
        }
    }
}

float AudioEngine::getChannelLevel(AudioChannel channel) const {
    return channel == AudioChannel::Music ? musicLevel_ : effectsLevel_;
}

float AudioEngine::getVolume(int audioId) const {
    auto it = sounds_.find(audioId);
    return it == sounds_.end() ? 0.0f : it->second.volume;
}

AudioState AudioEngine::getState(int audioId) const {
    auto it = sounds_.find(audioId);
    return it == sounds_.end() ? AudioState::Unknown : it->second.state;
}

void AudioEngine::setFinishCallback(int audioId, FinishCallback callback) {
    auto it = sounds_.find(audioId);
    if (it != sounds_.end()) {
        it->second.onFinish = std::move(callback);
    }
}

} // namespace engine
