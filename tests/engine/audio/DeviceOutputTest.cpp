#include "WavFile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

/// Runs `open` with SDL's dummy driver asked for; it plays in real time without a speaker.
template <class Open> auto onDummyDriver(Open open) {
    const char* given = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = given ? given : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto result = open();
    given ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    return result;
}

/// The SDL_mixer output on SDL's dummy driver, which consumes sound in real time without a speaker:
/// finishes come from the mixer's own thread, as they do on a real device.
class DeviceOutputTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedPaths_ = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({dir_.path().string()});
        ASSERT_TRUE(audio_test::writeToneWav(dir_.file("tenth.wav"), 2205));
        const AudioOutput output =
            onDummyDriver([] { return AudioEngine::shared().start(AudioOutput::Device); });
        if (output != AudioOutput::Device) {
            GTEST_SKIP() << "SDL cannot open even its dummy audio driver here";
        }
    }
    void TearDown() override {
        AudioEngine::shared().end();
        FileUtils::shared().setSearchPaths(savedPaths_);
        EngineFixture::TearDown();
    }

    /// Steps frames until `done` holds; gives up after a generous while so a lost finish fails, not hangs.
    template <class Done> void stepUntil(Done done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    testing_support::TempDir dir_;

private:
    std::vector<std::string> savedPaths_;
};

TEST_F(DeviceOutputTest, AnEndedSoundIsReportedOnTheMainThreadAndAStoppedOneIsNot) {
    AudioEngine& audio = AudioEngine::shared();
    std::vector<int> finished;
    auto note = [&](int id, const std::string&) { finished.push_back(id); };
    const std::thread::id mainThread = std::this_thread::get_id();
    int stopped = audio.play("tenth.wav");
    int ended = audio.play("tenth.wav", false, 0.3f);
    int looping = audio.play("tenth.wav", true);
    ASSERT_NE(ended, AudioEngine::kInvalidId);
    audio.setFinishCallback(stopped, note);
    audio.setFinishCallback(ended, [&](int id, const std::string& file) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        note(id, file);
    });
    audio.setFinishCallback(looping, note);
    audio.stop(stopped);

    stepUntil([&] { return !finished.empty(); });
    EXPECT_EQ(finished, std::vector<int>{ended});
    EXPECT_EQ(audio.getState(looping), AudioState::Playing);
    audio.stop(looping);
    step(5);
    EXPECT_EQ(finished, std::vector<int>{ended});
}

TEST_F(DeviceOutputTest, ASoundAskedForWhileTheDeviceOpensInTheBackgroundIsHeardToItsEnd) {
    AudioEngine& audio = AudioEngine::shared();
    std::vector<AudioOutput> opened;
    int id = AudioEngine::kInvalidId;
    std::vector<int> finished;
    // The variable stays set until the opening is taken over: the worker reads it.
    onDummyDriver([&] {
        audio.startDeviceInBackground([&](AudioOutput output) { opened.push_back(output); });
        id = audio.play("tenth.wav");
        audio.setFinishCallback(id, [&](int ended, const std::string&) { finished.push_back(ended); });
        stepUntil([&] { return !audio.isOpening(); });
        return 0;
    });
    stepUntil([&] { return !finished.empty(); });
    EXPECT_EQ(opened, std::vector<AudioOutput>{AudioOutput::Device});
    EXPECT_EQ(finished, std::vector<int>{id});
}

} // namespace
