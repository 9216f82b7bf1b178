/*
 * Plays music and effects through the shared audio engine. PlaySE sends normal effects straight to
 * playOnce, while each enemy effect must first claim its flag, which is freed when the sound ends,
 * when it fails to start or by resetSEPlayAble. Music is steered through bgmAudioId, the id of the
 * last start.
 */
#include "sound/SoundManager.h"

#include "core/UDManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/SceneController.h"

namespace {

engine::AudioEngine& audio() {
    return engine::AudioEngine::shared();
}

} // namespace

SoundManager* SoundManager::getInstance() {
    static engine::Ref<SoundManager> instance = create();
    return instance.get();
}

void SoundManager::playBGM(const char* file, bool loop) {
    // Checked before the old track is stopped, so with the switch off a call leaves current music
    // alone.
    if (UDManager::getSavedInt(UDManager::PlaySoundKey) == 0) {
        return;
    }
    if (bgmAudioId != engine::AudioEngine::kInvalidId) {
        stopBGM();
    }
    bgmAudioId = audio().play(file, loop, 1.0f, engine::AudioChannel::Music);
}

void SoundManager::stopBGM() {
    audio().stop(bgmAudioId);
}

void SoundManager::pauseBGM() {
    audio().pause(bgmAudioId);
}

void SoundManager::resumeBGM() {
    audio().resume(bgmAudioId);
}

int SoundManager::playOnce(const char* file) {
    int id = audio().play(file, false, 1.0f);
    audio().setVolume(id, 1.0f);
    return id;
}

void SoundManager::PlaySE(const char* file, SEType type, bool play) {
    if (!UDManager::shareUDManager()->playSound || !play) {
        return;
    }
    switch (type) {
    case SEType::EnemyDead:
        // Asking also claims the slot, so a true answer has to lead to playLimited, which sees to
        // its release.
        if (isPlayEnemyDeadSE()) {
            playLimited(file, deadSEPlaying, &SoundManager::deadSEFinishedCallBack);
        }
        return;
    case SEType::Normal:
        playOnce(file);
        return;
    case SEType::EnemyHit:
        if (isPlayEnemyHitSE()) {
            playLimited(file, hitSEPlaying, &SoundManager::hitSEFinishedCallBack);
        }
        return;
    }
}

// playing and finished must belong to the same slot: the first frees it after a failed start, the
// second when the sound ends.
void SoundManager::playLimited(const char* file, bool& playing, FinishedCallBack finished) {
    int id = playOnce(file);
    // A sound that never started never reports its end: free the slot now, or it stays taken for good.
    if (id == engine::AudioEngine::kInvalidId) {
        playing = false;
        return;
    }
    audio().setFinishCallback(
        id, [this, finished](int audioId, const std::string& name) { (this->*finished)(audioId, name); });
}

bool SoundManager::isPlayEnemyHitSE() {
    if (hitSEPlaying) {
        return false;
    }
    hitSEPlaying = true;
    return true;
}

bool SoundManager::isPlayEnemyDeadSE() {
    if (deadSEPlaying) {
        return false;
    }
    deadSEPlaying = true;
    return true;
}

void SoundManager::hitSEFinishedCallBack(int, const std::string&) {
    hitSEPlaying = false;
}

void SoundManager::deadSEFinishedCallBack(int, const std::string&) {
    deadSEPlaying = false;
}

// Resets the flags alone; an effect still sounding plays on.
void SoundManager::resetSEPlayAble() {
    hitSEPlaying = false;
    deadSEPlaying = false;
}

// Zero becomes 1 and any other value becomes 0. The value is stored before the event goes out, so
// listeners that read it see the new state.
void SoundManager::soundOnOffChange() {
    int was = UDManager::getSavedInt(UDManager::PlaySoundKey);
    UDManager::setDataInt(UDManager::PlaySoundKey, was == 0 ? 1 : 0);
    engine::SceneController::shared().getEventDispatcher().dispatchCustomEvent(SoundSwitchEventKey);
}
