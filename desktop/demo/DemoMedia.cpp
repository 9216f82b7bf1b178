/*
 * Generates the demo's sound and its sprite animation from formulas, so neither has to be supplied
 * as a file. The sound is computed as 16-bit samples and written behind a hand-built WAV header;
 * the animation is built as JSON text and then saved. The two writers share no state and can be
 * called in either order, and both report a failed write through the same helper.
 */
#include "DemoMedia.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

namespace demo {

namespace {

// Writes the low byte first whatever the byte order of the machine, as WAV requires. The rate
// 22050 is 0x5622, so as four bytes it goes out as 22 56 00 00.
void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// Returns false so that a writer can report and return in one expression.
bool fail(const std::string& path) {
    std::fprintf(stderr, "engine-media-demo: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

bool writeDemoSound(const std::string& folder) {
    constexpr int kRate = 22050;
    constexpr double kSeconds = 0.15;
    // 22050 * 0.15 is 3307.5, cut to 3307 samples, which makes 6614 bytes of data.
    const int count = static_cast<int>(kRate * kSeconds);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A falling pitch with a quick, soft attack and an exponential tail: friendly, never harsh.
        const double pitch = 880.0 - 1600.0 * t;
        // The attack reaches full level after 5 ms, about 110 samples, which avoids a click at the
        // start. By 0.15 s the exponential has dropped to about 0.015. The sine takes pitch * t as
        // its phase, so the pitch heard falls twice as fast as the formula for pitch: from 880 to
        // about 400 Hz.
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * 28.0);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(9000.0 * envelope * std::sin(2 * std::numbers::pi * pitch * t)));
    }
    const std::string path = folder + "/demo_tap.wav";
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);        // format chunk size
    putLittleEndian(out, 1, 2);         // PCM
    putLittleEndian(out, 1, 2);         // mono
    putLittleEndian(out, kRate, 4);     // samples per second
    putLittleEndian(out, kRate * 2, 4); // bytes per second
    putLittleEndian(out, 2, 2);         // bytes per frame
    putLittleEndian(out, 16, 2);        // bits per sample
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (std::int16_t s : samples) {
        // Going through uint16_t keeps the two's complement bits, so -1 is written as ff ff.
        putLittleEndian(out, static_cast<std::uint16_t>(s), 2);
    }
    return out.good() ? true : fail(path);
}

bool writeDemoAnimation(const std::string& folder) {
    constexpr int kFrames = 60;
    constexpr int kKeys = 12;
    constexpr double kRadius = 130;
    std::ostringstream json;
    json
        << R"({"format": "animation", "version": 1, "animations": {"demo_orbit/anime_1": {"fps": 30, "frames": )"
        << kFrames << R"(, "parts": [)";
    // The second part starts half a turn on, so the balls stay opposite each other. Multiplying by
    // 3 gives them the pictures ball_0 and ball_3.
    for (int part = 0; part < 2; ++part) {
        json << (part ? ", " : "") << R"({"name": "moon)" << part << R"(", "picture": "ball_)" << part * 3
             << R"(.png", "keys": [)";
        for (int k = 0; k <= kKeys; ++k) {
            const double turn = static_cast<double>(k) / kKeys + part * 0.5;
            const double angle = 2 * std::numbers::pi * turn;
            // Thirteen keys fall on frames 0, 5, ... 55 and 59. The last would land on 60, past
            // the final frame, so it is pulled back; it repeats the first key's position, scale
            // and opacity, which lets the loop close without a jump.
            const int frame = k == kKeys ? kFrames - 1 : k * kFrames / kKeys;
            json << (k ? ", " : "") << R"({"frame": )" << frame << R"(, "position": [)"
                 << std::lround(kRadius * std::cos(angle)) << ", " << std::lround(kRadius * std::sin(angle))
                 << R"(], "scale": )" << (k % 2 ? 0.55 : 0.45) << R"(, "opacity": )" << (k % 2 ? 255 : 190)
                 << "}";
        }
        json << "]}";
    }
    json << "]}}}";
    const std::string path = folder + "/demo_orbit.ssbp";
    std::ofstream out(path, std::ios::binary);
    out << json.str();
    return out.good() ? true : fail(path);
}

} // namespace demo
