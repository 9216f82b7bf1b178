/*
 * Checks what AudioEngine does with sounds asked for while its output is still being opened. The
 * fixture gives the engine an opener that returns a RecordingBackend or null, and the backend
 * appends the calls it receives as text to a list the test also holds, so a test can compare a
 * whole sequence at once. A test asks for sounds first, then runs frames through stepUntilOpen()
 * until the engine takes the output over, and then looks at the list, at opened_ and at the
 * sounds' states. The engine and the file search paths are shared by the process, so the fixture
 * puts the paths back and ends the engine after a test.
 */
#include "WavFile.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

/// An output that writes down what it is asked to do; "bad.wav" cannot be played.
class RecordingBackend : public AudioBackend {
public:
    // The list is shared, not owned: the engine destroys the backend, and the test must still be
    // able to read the "closed" entry that the destructor adds.
    explicit RecordingBackend(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
    ~RecordingBackend() override { calls_->push_back("closed"); }

    bool start(int voice, const std::string& fullPath, bool loop, float volume) override {
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
        // kept.
        const std::string file = fullPath.substr(fullPath.find_last_of('/') + 1);
        // std::to_string prints six decimals, so 0.5 becomes "0.500000" and is cut to "0.5". The
        // text is cut, not rounded. A refused file is written down too, because the entry is made
        // before the result is known.
        calls_->push_back("start " + std::to_string(voice) + " " + file + (loop ? " loop" : "") + " " +
                          std::to_string(volume).substr(0, 3));
        return file != "bad.wav";
    }
    void stop(int voice) override { calls_->push_back("stop " + std::to_string(voice)); }
    void pause(int voice) override { calls_->push_back("pause " + std::to_string(voice)); }
    void resume(int voice) override { calls_->push_back("resume " + std::to_string(voice)); }
    void setVolume(int voice, float volume) override {
        // One digit more than in start(), so that scaled volumes such as 0.25 and 0.10 can be told
        // from their neighbours.
        calls_->push_back("volume " + std::to_string(voice) + " " + std::to_string(volume).substr(0, 4));
    }
    // This output never reports an end, so a finish seen in a test that uses it does not come from
    // a sound having played through.
    std::vector<int> takeFinished() override { return {}; }

private:
    std::shared_ptr<Calls> calls_;
};

/// The output opening on a worker thread, with the opening played by the test.
class AudioOpeningTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedPaths_ = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({dir_.path().string()});
        for (const char* file : {"a.wav", "b.wav", "c.wav", "bad.wav"}) {
            ASSERT_TRUE(audio_test::writeToneWav(dir_.file(file), 2205)); // 0.1 s
        }
    }
    void TearDown() override {
        // Comes before the rest because the callback given to startOpening() captures this
        // fixture, and an opening may still be under way when a test fails early.
        audio().end();
        FileUtils::shared().setSearchPaths(savedPaths_);
        EngineFixture::TearDown();
    }
    static AudioEngine& audio() { return AudioEngine::shared(); }

    /// Starts an opening that yields a recording output, or none; notes what `onOpened` is told.
    void startOpening(bool device, std::shared_future<void> released = {}) {
        audio().startOpening(
            [calls = calls_, device, released]() -> std::unique_ptr<AudioBackend> {
                // A default-constructed shared_future has no state and must not be waited on. With
                // one, the opener returns without waiting.
                if (released.valid()) {
                    released.wait();
                }
                return device ? std::make_unique<RecordingBackend>(calls) : nullptr;
            },
            [this](AudioOutput output) { opened_.push_back(output); });
    }
    /// Steps until the opening is taken over; gives up after a generous while so a hang fails.
    void stepUntilOpen() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (audio().isOpening() && std::chrono::steady_clock::now() < giveUp) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(audio().isOpening());
    }

    testing_support::TempDir dir_;
    std::shared_ptr<Calls> calls_ = std::make_shared<Calls>();
    std::vector<AudioOutput> opened_;

private:
    std::vector<std::string> savedPaths_;
};

// The output sees where the sounds stand at the takeover, not the steps that led there: a starts
// once at 0.5 with no 0.3 and no volume call, b starts and is then paused, and c, stopped
// meanwhile, never appears.
TEST_F(AudioOpeningTest, SoundsAskedForWhileTheDeviceOpensStartOnItAsTheyStandWhenItIs) {
    startOpening(true);
    const int a = audio().play("a.wav", false, 0.3f);
    const int b = audio().play("b.wav", true);
    const int c = audio().play("c.wav");
    ASSERT_NE(a, AudioEngine::kInvalidId);
    // A file that does not exist is refused at once, without waiting for the output.
    EXPECT_EQ(audio().play("missing.wav"), AudioEngine::kInvalidId);
    audio().setVolume(a, 0.5f);
    audio().pause(b);
    audio().stop(c);
    EXPECT_EQ(audio().getState(b), AudioState::Paused);
    EXPECT_EQ(audio().getVolume(a), 0.5f);
    EXPECT_TRUE(calls_->empty()); // nothing reaches the output before the main thread takes it over

    stepUntilOpen();
    EXPECT_EQ(*calls_,
              (Calls{"start " + std::to_string(a) + " a.wav 0.5",
                     "start " + std::to_string(b) + " b.wav loop 1.0", "pause " + std::to_string(b)}));
    EXPECT_EQ(opened_, std::vector<AudioOutput>{AudioOutput::Device});
    EXPECT_EQ(audio().getOutput(), AudioOutput::Device);

    // From here on the output is open, so resume and play should reach it as direct calls. The
    // three extra frames show that the opening is not announced a second time.
    calls_->clear();
    audio().resume(b);
    const int d = audio().play("c.wav");
    step(3);
    EXPECT_EQ(*calls_, (Calls{"resume " + std::to_string(b), "start " + std::to_string(d) + " c.wav 1.0"}));
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(AudioOpeningTest, ASoundThatCannotStartOnceTheDeviceIsOpenEndsThen) {
    startOpening(true);
    std::vector<int> finished;
    auto note = [&](int id, const std::string&) { finished.push_back(id); };
    const int once = audio().play("bad.wav");
    const int loop = audio().play("bad.wav", true);
    const int good = audio().play("a.wav");
    for (int id : {once, loop, good}) {
        // Set before the takeover, because that is when the engine finds out that a sound cannot
        // start. By then play() has long returned a valid id.
        audio().setFinishCallback(id, note);
    }
    stepUntilOpen();
    EXPECT_EQ(finished, std::vector<int>{once}); // a loop never ends by itself; it is only forgotten
    EXPECT_EQ(audio().getState(once), AudioState::Unknown);
    EXPECT_EQ(audio().getState(loop), AudioState::Unknown);
    EXPECT_EQ(audio().getState(good), AudioState::Playing);
}

TEST_F(AudioOpeningTest, WithoutADeviceTheSoundsAskedForMeanwhilePlayInSilence) {
    startOpening(false);
    std::vector<int> finished;
    const int id = audio().play("a.wav");
    audio().setFinishCallback(id, [&](int ended, const std::string&) { finished.push_back(ended); });
    stepUntilOpen();
    EXPECT_EQ(opened_, std::vector<AudioOutput>{AudioOutput::Silent});
    EXPECT_EQ(audio().getOutput(), AudioOutput::Silent);
    // The sound is shorter than an opening may take, yet it still plays here: its time in silence
    // counts from the takeover, not from play().
    EXPECT_EQ(audio().getState(id), AudioState::Playing);
    step(7); // 0.1 s from the frame that took the silent output over
    EXPECT_EQ(finished, std::vector<int>{id});
}

TEST_F(AudioOpeningTest, EndingOrRestartingWhileTheDeviceOpensWaitsForItAndClosesIt) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restarted silent" : "ended");
        // Both rounds share the fixture, so what the first one recorded must not count in the
        // second.
        calls_->clear();
        opened_.clear();
        std::promise<void> release;
        // Shared because the opener captures it by value, and a plain std::future cannot be
        // copied.
        startOpening(true, release.get_future().share());
        bool finished = false;
        const int id = audio().play("a.wav");
        audio().setFinishCallback(id, [&](int, const std::string&) { finished = true; });
        // Ending or restarting blocks the main thread until the opener returns, so the release has
        // to come from another thread; without it both would wait forever.
        std::thread releaser([&release] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the main thread is waiting by now
            release.set_value();
        });
        if (restart) {
            EXPECT_EQ(audio().start(AudioOutput::Silent), AudioOutput::Silent);
        } else {
            audio().end();
        }
        releaser.join();
        EXPECT_FALSE(audio().isOpening());
        // The output did get made, and was closed again without being given the waiting sound.
        EXPECT_EQ(*calls_, Calls{"closed"});
        EXPECT_EQ(audio().isStarted(), restart);
        EXPECT_EQ(audio().getState(id), AudioState::Unknown);
        // Frames in which a late finish or a late notice of the opening would show up.
        step(20);
        EXPECT_FALSE(finished);
        EXPECT_TRUE(opened_.empty());
    }
}

TEST_F(AudioOpeningTest, TheMusicAndEffectsLevelsScaleTheirOwnSoundsOnlyAndAtOnce) {
    startOpening(true);
    stepUntilOpen();
    audio().setChannelLevel(AudioChannel::Music, 0.5f);
    const int music = audio().play("a.wav", true, 1.0f, AudioChannel::Music);
    const int effect = audio().play("b.wav", false, 0.5f);
    audio().setChannelLevel(AudioChannel::Effects, 0.2f);
    audio().setVolume(music, 0.5f);
    audio().setChannelLevel(AudioChannel::Music, 0.0f);
    const std::string m = std::to_string(music);
    const std::string e = std::to_string(effect);
    // The output hears the sound's volume times its channel's level. Music starts at 1.0 x 0.5 =
    // 0.5 and the effect, played with no channel named, at 0.5 x 1.0 = 0.5. Effects at 0.2 give
    // 0.5 x 0.2 = 0.10, the music's new volume gives 0.5 x 0.5 = 0.25, and music at 0 gives 0.00.
    // Each change reaches one voice.
    EXPECT_EQ(*calls_, (Calls{"start " + m + " a.wav loop 0.5", "start " + e + " b.wav 0.5",
                              "volume " + e + " 0.10", "volume " + m + " 0.25", "volume " + m + " 0.00"}));
    EXPECT_EQ(audio().getVolume(music), 0.5f) << "the sound's own volume, as set";
    EXPECT_EQ(audio().getChannelLevel(AudioChannel::Effects), 0.2f);
    // The engine is shared with other tests, which expect sounds at full level.
    audio().setChannelLevel(AudioChannel::Music, 1.0f);
    audio().setChannelLevel(AudioChannel::Effects, 1.0f);
}

} // namespace
