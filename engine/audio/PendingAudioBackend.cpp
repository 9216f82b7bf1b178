/*
 * Runs the opener on a worker thread while start, stop, pause, resume and setVolume merely edit a
 * table of wanted voices. The two threads share only opened_ and done_.
 */
#include "engine/audio/PendingAudioBackend.h"

namespace engine {

PendingAudioBackend::PendingAudioBackend(Opener open)
    : worker_([this, open = std::move(open)] {
          opened_ = open();
          // The release store pairs with the acquire load in isDone, so a reader that sees true
          // also sees opened_ written.
          done_.store(true, std::memory_order_release);
      }) {}

PendingAudioBackend::~PendingAudioBackend() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::unique_ptr<AudioBackend> PendingAudioBackend::takeOpened() {
    if (worker_.joinable()) {
        // Joining makes opened_ readable even if isDone was not asked first.
        worker_.join();
    }
    return std::move(opened_);
}

bool PendingAudioBackend::start(int voice, const std::string& fullPath, bool loop, float volume) {
    voices_[voice] = Voice{fullPath, loop, volume};
    return true;
}

void PendingAudioBackend::pause(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = true;
    }
}

void PendingAudioBackend::resume(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = false;
    }
}

void PendingAudioBackend::setVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = volume;
    }
}

} // namespace engine
