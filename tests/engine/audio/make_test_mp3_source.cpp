// Writes the WAV that the build turns into the MP3 the audio tests play.
#include "WavFile.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    return audio_test::writeToneWav(argv[1], std::atoi(argv[2]), 44100) ? 0 : 1;
}
