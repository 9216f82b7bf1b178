/*
 * Maps each voice onto an SDL_mixer channel through channelVoice_, a table indexed by channel
 * number. start gets the decoded file from the cache, reserves a channel and plays it. When the
 * channel ends, the mixer calls channelFinished, which moves the voice into finished_ for
 * takeFinished and then notifies the engine. The hook reaches the object through currentBackend,
 * and mutex_ guards the table and the finished list. Setting a slot to -1 before a halt keeps
 * deliberate stops out of that list.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/io/LoadFailures.h"

#include <SDL2/SDL_mixer.h>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

constexpr int kInitialChannels = 16;

/// The backend SDL_mixer's hook reports to; the hook carries no user data.
std::atomic<MixerAudioBackend*> currentBackend{nullptr};

// Scales 0..1 to the mixer's 0..128, rounding to the nearest step: 0.5 gives 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::create(std::string* error) {
    if (currentBackend.load()) {
        if (error) {
            *error = "audio: a device backend is already open";
        }
        return nullptr;
    }
    std::unique_ptr<MixerDevice> device = MixerDevice::open(nullptr, error);
    if (!device) {
        return nullptr;
    }
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(device)));
}

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<MixerDevice> device) : device_(std::move(device)) {
    int channels = Mix_AllocateChannels(kInitialChannels);
    // Sized by what the mixer actually granted, so that table index and channel number agree.
    channelVoice_.assign(static_cast<std::size_t>(channels), -1);
    currentBackend.store(this);
    Mix_ChannelFinished(&MixerAudioBackend::channelFinished);
}

MixerAudioBackend::~MixerAudioBackend() {
    {
        std::lock_guard lock(mutex_);
        channelVoice_.assign(channelVoice_.size(), -1); // halting below reports nothing
    }
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    currentBackend.store(nullptr);
    // Freed only after the channels are halted, as a playing channel reads these buffers. device_
    // is a member and closes after this body, so the mixer is still open here.
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    chunks_.clear();
}

void MixerAudioBackend::channelFinished(int channel) {
    MixerAudioBackend* self = currentBackend.load();
    if (!self) {
        return;
    }
    bool ended = false;
    {
        std::lock_guard lock(self->mutex_);
        if (channel >= 0 && static_cast<std::size_t>(channel) < self->channelVoice_.size()) {
            int& voice = self->channelVoice_[static_cast<std::size_t>(channel)];
            if (voice >= 0) { // -1: stopped on purpose, or already noted
                self->finished_.push_back(voice);
                voice = -1;
                ended = true;
            }
        }
    }
    // Called with the lock released, so a notifier that takes other locks or calls takeFinished
    // cannot deadlock on mutex_.
    if (ended) {
        self->notifyFinished();
    }
}

// The cache owns the chunks until the destructor; callers only borrow them. A failed decode is not
// remembered, so the next start tries again and reports again.
Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (chunk) {
        chunks_.emplace(fullPath, chunk);
    } else {
        LoadFailures::report(LoadKind::Sound, fullPath,
                             "sound " + fullPath + ": cannot be decoded (" + Mix_GetError() + ")");
    }
    return chunk;
}

int MixerAudioBackend::claimChannel(int voice) {
    // Never call into SDL_mixer with the lock held: its thread takes the lock inside the mixer's own.
    for (;;) {
        std::size_t count;
        {
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < channelVoice_.size(); ++i) {
                if (channelVoice_[i] < 0) {
                    channelVoice_[i] = voice;
                    return static_cast<int>(i);
                }
            }
            count = channelVoice_.size();
        }
        // Doubles the count, 16 to 32 the first time, and the next pass then finds a free slot. If
        // the mixer grants no more than before, the claim fails.
        int grown = Mix_AllocateChannels(static_cast<int>(count * 2));
        std::lock_guard lock(mutex_);
        if (static_cast<std::size_t>(grown) <= channelVoice_.size()) {
            return -1;
        }
        channelVoice_.resize(static_cast<std::size_t>(grown), -1);
    }
}

int MixerAudioBackend::channelOf(int voice) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < channelVoice_.size(); ++i) {
        if (channelVoice_[i] == voice) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool MixerAudioBackend::start(int voice, const std::string& fullPath, bool loop, float volume) {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) {
        return false;
    }
    // Reserved before playing starts, so that even a very short sound finds its voice in the table
    // when it ends.
    int channel = claimChannel(voice);
    if (channel < 0) {
        return false;
    }
    // Set before playing, because a channel keeps the level of its previous sound.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        std::lock_guard lock(mutex_);
        channelVoice_[static_cast<std::size_t>(channel)] = -1;
        return false;
    }
    return true;
}

// Search and release share one lock, so a natural end at the same moment is either noted before
// this or not at all.
void MixerAudioBackend::stop(int voice) {
    int channel;
    {
        std::lock_guard lock(mutex_);
        channel = -1;
        for (std::size_t i = 0; i < channelVoice_.size(); ++i) {
            if (channelVoice_[i] == voice) {
                channelVoice_[i] = -1; // the halt's own finish report then finds nothing
                channel = static_cast<int>(i);
            }
        }
    }
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void MixerAudioBackend::pause(int voice) {
    if (int channel = channelOf(voice); channel >= 0) {
        Mix_Pause(channel);
    }
}

void MixerAudioBackend::resume(int voice) {
    if (int channel = channelOf(voice); channel >= 0) {
        Mix_Resume(channel);
    }
}

void MixerAudioBackend::setVolume(int voice, float volume) {
    if (int channel = channelOf(voice); channel >= 0) {
        Mix_Volume(channel, mixerVolume(volume));
    }
}

// The swap empties the list under the lock, so each noted end is handed over once.
std::vector<int> MixerAudioBackend::takeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<int> done;
    done.swap(finished_);
    return done;
}

} // namespace engine
