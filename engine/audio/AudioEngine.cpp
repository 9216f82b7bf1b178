#include "engine/audio/AudioEngine.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SceneController.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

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
    end();
    if (wanted == AudioOutput::Device) {
        backend_ = MixerAudioBackend::create(nullptr);
    }
    output_ = backend_ ? AudioOutput::Device : AudioOutput::Silent;
    if (!backend_) {
        backend_ = std::make_unique<SilentAudioBackend>();
    }
    // Posted, not called: the mixer notices ends on its own thread.
    backend_->setFinishNotifier([] { MainThreadQueue::shared().post([] { shared().deliverFinished(); }); });
    frameHookKey_ = SceneController::shared().addFrameHook([this](double dt) { onFrame(dt); });
    return output_;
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
    backend_.reset();
}

void AudioEngine::ensureStarted() {
    if (!backend_) {
        start(AudioOutput::Silent);
    }
}

void AudioEngine::onFrame(double dtSeconds) {
    // Finishes whose posted delivery was dropped (a queue cleared between tests) are caught here.
    deliverFinished();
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

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    ensureStarted();
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (path.empty()) {
        return kInvalidId;
    }
    volume = clampVolume(volume);
    int id = nextId_++;
    if (!backend_->start(id, path, loop, volume)) {
        return kInvalidId;
    }
    Sound& sound = sounds_[id];
    sound.file = file;
    sound.volume = volume;
    return id;
}

void AudioEngine::stop(int audioId) {
    auto it = sounds_.find(audioId);
    if (it == sounds_.end()) {
        return;
    }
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
    backend_->setVolume(audioId, it->second.volume);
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
