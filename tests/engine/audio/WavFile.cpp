/*
 * Builds a whole WAV file in memory, header first and then the samples of a 440 Hz sine, and
 * writes it in one go. The header holds sizes worked out from the sample count, so the length is
 * exact.
 */
#include "WavFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace audio_test {

namespace {

// Lowest byte first, so 0x1234 in two bytes becomes 34 12; higher bits are dropped.
void putLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

} // namespace

bool writeToneWav(const std::string& path, int samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    std::vector<char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data
    // header make 36.
    putLittleEndian(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLittleEndian(out, 16, 4); // fmt chunk size
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, 1, 2);  // mono
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * 2, 4); // bytes per second
    putLittleEndian(out, 2, 2);                                          // bytes per frame
    putLittleEndian(out, 16, 2);                                         // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLittleEndian(out, dataBytes, 4);
    for (int i = 0; i < samples; ++i) {
        double s = 0.2 * std::sin(2 * M_PI * 440.0 * i / sampleRate);
        // Going through the signed type keeps the bit pattern of negative samples: -1 becomes
        // 0xffff.
        putLittleEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)), 2);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace audio_test
