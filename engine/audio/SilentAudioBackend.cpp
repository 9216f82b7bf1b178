/*
 * Simulates playback by adding frame times to a position per voice. start measures the file once
 * and records a voice, and advance moves the voices that are not paused, putting those that reach
 * their length into finished_ for takeFinished.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <SDL2/SDL_mixer.h>
#include <cmath>

namespace engine {

namespace {

/// Sums of 1/60 s frames must end a sound on the frame it is due.
constexpr double kTimeEpsilon = 1e-6;

} // namespace

SilentAudioBackend::SilentAudioBackend() : decoder_(MixerDevice::open("dummy", &decoderError_)) {}

double SilentAudioBackend::lengthOf(const std::string& fullPath) {
    auto it = lengths_.find(fullPath);
    if (it != lengths_.end()) {
        return it->second;
    }
    // Stays -1 without a decoder or when the file does not load. That result is cached as well, so
    // a failed path is not tried again.
    double length = -1;
    if (decoder_) {
        if (Mix_Music* music = Mix_LoadMUS(fullPath.c_str())) {
            length = Mix_MusicDuration(music);
            Mix_FreeMusic(music);
        }
    }
    lengths_.emplace(fullPath, length);
    return length;
}

bool SilentAudioBackend::start(int voice, const std::string& fullPath, bool loop, float) {
    double length = lengthOf(fullPath);
    if (length < 0) {
        return false;
    }
    voices_[voice] = Voice{length, 0, loop};
    return true;
}

void SilentAudioBackend::stop(int voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::pause(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = true;
    }
}

void SilentAudioBackend::resume(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = false;
    }
}

void SilentAudioBackend::advance(double dtSeconds) {
    bool anyEnded = false;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        // Sixty frames of 1/60 s may add up to slightly less than 1; the epsilon in the test below
        // still ends a 1 s sound on the sixtieth frame.
        v.positionSeconds += dtSeconds;
        if (v.loop) {
            // fmod by a zero length would give NaN. Otherwise the overshoot is kept: 1.05 s into a
            // 1 s loop becomes 0.05.
            if (v.lengthSeconds > 0) {
                v.positionSeconds = std::fmod(v.positionSeconds, v.lengthSeconds);
            }
            ++it;
        } else if (v.positionSeconds + kTimeEpsilon >= v.lengthSeconds) {
            finished_.push_back(it->first);
            it = voices_.erase(it);
            anyEnded = true;
        } else {
            ++it;
        }
    }
    if (anyEnded) {
        // Notifies once after the loop, as a listener that stops or starts voices would change the
        // map being walked.
        notifyFinished();
    }
}

std::vector<int> SilentAudioBackend::takeFinished() {
    std::vector<int> done;
    done.swap(finished_);
    return done;
}

} // namespace engine
