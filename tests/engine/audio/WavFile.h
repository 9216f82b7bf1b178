#pragma once

#include <string>

namespace audio_test {

/// Writes a 16-bit mono PCM WAV of a quiet sine tone lasting exactly `samples` samples.
/// False when the file cannot be written.
bool writeToneWav(const std::string& path, int samples, int sampleRate = 22050);

} // namespace audio_test
