/*
 * Plays short sound files on the silent output and checks when they end, what they report and
 * which calls cancel that report. Time passes only through step, at 1/60 s a frame, so a 0.1 s
 * file reaches its length in frame 6 and its finish callback runs in frame 7. Most tests attach a
 * callback that logs the id and the frame number, then compare the whole log, which catches late,
 * early and repeated calls alike. The engine is a shared object, so the fixture starts it before
 * each test and ends it afterwards.
 */
#include "engine/audio/AudioEngine.h"

#include "WavFile.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {

/// The silent output over a folder of sound files the test writes, stepped in 1/60 s frames.
class AudioEngineTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The search paths belong to a shared object, so they are kept here and put back in
        // TearDown; otherwise later tests would look in this test's folder.
        savedPaths_ = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({dir_.path().string()});
        ASSERT_EQ(audio().start(AudioOutput::Silent), AudioOutput::Silent);
        // The length in seconds is samples divided by rate: 11025 / 22050 = 0.5, which is 30
        // frames.
        ASSERT_TRUE(audio_test::writeToneWav(dir_.file("half.wav"), 11025));   // 0.5 s at 22050 Hz
        ASSERT_TRUE(audio_test::writeToneWav(dir_.file("tenth.wav"), 2205));   // 0.1 s
        ASSERT_TRUE(audio_test::writeToneWav(dir_.file("second.wav"), 22050)); // 1 s
        std::filesystem::copy_file(AUDIO_TEST_MP3, dir_.file("tone.mp3"));     // 0.75 s
    }
    void TearDown() override {
        // Ends the output while the sound files and the base fixture still exist.
        audio().end();
        FileUtils::shared().setSearchPaths(savedPaths_);
        EngineFixture::TearDown();
    }
    static AudioEngine& audio() { return AudioEngine::shared(); }

    /// Plays a file and notes the frame in which its finish callback ran.
    int playNoting(const std::string& file, std::vector<std::pair<int, std::uint64_t>>& log) {
        int id = audio().play(file);
        // The callback can be attached after play because a finish is delivered in a later frame.
        // It holds the log by reference, so the log must outlive the stepping, while the file name
        // is copied.
        audio().setFinishCallback(id, [&log, file](int finished, const std::string& name) {
            EXPECT_EQ(name, file);
            log.emplace_back(finished, controller().getFrameCount());
        });
        return id;
    }
    using Log = std::vector<std::pair<int, std::uint64_t>>;

    testing_support::TempDir dir_;

private:
    std::vector<std::string> savedPaths_;
};

TEST_F(AudioEngineTest, ASoundCallsBackOnceInTheFrameAfterItsLengthHasPlayed) {
    struct Case {
        const char* file;
        std::uint64_t lastSilentFrame; // the frame in which its length is reached
    };
    for (const Case& c :
         {Case{"tenth.wav", 6}, Case{"half.wav", 30}, Case{"second.wav", 60}, Case{"tone.mp3", 45}}) {
        SCOPED_TRACE(c.file);
        // Restarts the frame count, since the expected frame numbers are counted from the start of
        // each case.
        controller().reset();
        Log log;
        int id = playNoting(c.file, log);
        ASSERT_NE(id, AudioEngine::kInvalidId);
        step(static_cast<int>(c.lastSilentFrame));
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(audio().getState(id), AudioState::Playing); // ended, but not yet told
        step(1);
        EXPECT_EQ(log, (Log{{id, c.lastSilentFrame + 1}}));
        EXPECT_EQ(audio().getState(id), AudioState::Unknown);
        // Long enough for the longest file to play through again, so a repeated callback would
        // show.
        step(120);
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST_F(AudioEngineTest, ASoundEndsAndCallsBackWhileTheFrameLoopIsPausedOrStopped) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "paused");
        controller().reset();
        if (stopped) {
            controller().stopAnimation();
        } else {
            controller().pause();
        }
        // A flag replaces the frame log here, because the frame count stays at 0 while the loop is
        // stopped.
        bool heard = false;
        int id = audio().play("tenth.wav");
        audio().setFinishCallback(id, [&heard](int, const std::string&) { heard = true; });
        step(7); // 0.1 s has played and the end is delivered
        EXPECT_TRUE(heard);
        // Pausing still counts frames and stopping does not, yet the sound moves on in both.
        EXPECT_EQ(controller().getFrameCount(), stopped ? 0u : 7u);
    }
}

TEST_F(AudioEngineTest, StoppedSoundsNeverCallBackAndUnknownIdsAreIgnored) {
    Log log;
    int stopped = playNoting("tenth.wav", log);
    int endedWhileWaiting = playNoting("tenth.wav", log);
    step(3);
    audio().stop(stopped);
    step(3); // the second one's length is reached now; its finish waits for the next frame
    // Its length has been reached but the callback has not run, so stop must also cancel a finish
    // that is already waiting.
    audio().stop(endedWhileWaiting);
    step(30);
    EXPECT_TRUE(log.empty());

    // Three kinds of unknown id: the invalid one, one whose sound has been stopped, and a number
    // that play did not hand out here.
    for (int unknown : {AudioEngine::kInvalidId, stopped, 987654}) {
        audio().stop(unknown);
        audio().pause(unknown);
        audio().resume(unknown);
        audio().setVolume(unknown, 0.5f);
        audio().setFinishCallback(unknown, [&](int, const std::string&) { log.emplace_back(unknown, 0); });
        EXPECT_EQ(audio().getState(unknown), AudioState::Unknown);
        EXPECT_EQ(audio().getVolume(unknown), 0.0f);
    }
    int later = audio().play("tenth.wav");
    EXPECT_NE(later, stopped); // ids are not reused, so a stale id cannot reach a new sound
    EXPECT_NE(later, endedWhileWaiting);
    // The new sound plays to its end without a callback of its own, so an entry in the log could
    // only come from one set on an unknown id.
    step(30);
    EXPECT_TRUE(log.empty());
}

TEST_F(AudioEngineTest, APausedSoundKeepsItsPlaceUntilResumed) {
    Log log;
    int id = playNoting("half.wav", log);
    step(10);
    audio().pause(id);
    EXPECT_EQ(audio().getState(id), AudioState::Paused);
    step(200);
    EXPECT_TRUE(log.empty());
    audio().resume(id);
    EXPECT_EQ(audio().getState(id), AudioState::Playing);
    // 10 frames before the pause and 19 after it make 29, one short of the 30 that half.wav lasts.
    step(19);
    EXPECT_TRUE(log.empty());
    step(2); // 20 frames were left; the call-back comes the frame after
    // 10 + 200 + 20 = 230 is the frame in which the length is reached, so the callback runs in
    // 231.
    EXPECT_EQ(log, (Log{{id, 231}}));
}

TEST_F(AudioEngineTest, ResumeAllResumesWhatPauseAllPausedAndNothingElse) {
    int music = audio().play("second.wav", true);
    int effect = audio().play("second.wav");
    int heldByItself = audio().play("second.wav", true);
    // Paused on its own before pauseAll, so resumeAll has to remember which sounds pauseAll itself
    // paused.
    audio().pause(heldByItself);
    audio().pauseAll();
    for (int id : {music, effect, heldByItself}) {
        EXPECT_EQ(audio().getState(id), AudioState::Paused);
    }
    // Ten times the length of second.wav: the effect does not loop, so it can still be playing
    // afterwards only if its place was held.
    step(600);
    audio().resumeAll();
    EXPECT_EQ(audio().getState(music), AudioState::Playing);
    EXPECT_EQ(audio().getState(effect), AudioState::Playing);
    EXPECT_EQ(audio().getState(heldByItself), AudioState::Paused);
}

TEST_F(AudioEngineTest, ALoopPlaysUntilStoppedAndNeverCallsBack) {
    bool called = false;
    int id = audio().play("tenth.wav", true, 0.5f);
    audio().setFinishCallback(id, [&](int, const std::string&) { called = true; });
    // 600 frames are 10 s, or about a hundred rounds of the 0.1 s file.
    step(600);
    EXPECT_EQ(audio().getState(id), AudioState::Playing);
    audio().stop(id);
    EXPECT_EQ(audio().getState(id), AudioState::Unknown);
    step(10);
    EXPECT_FALSE(called);
}

TEST_F(AudioEngineTest, FilesThatAreMissingOrNotSoundPlayNothing) {
    // The temporary stream closes at the end of this statement, so the text is on disk before play
    // opens the file.
    std::ofstream(dir_.file("notes.wav")) << "not a sound";
    EXPECT_EQ(audio().play("missing.mp3"), AudioEngine::kInvalidId);
    EXPECT_EQ(audio().play("notes.wav"), AudioEngine::kInvalidId);
    EXPECT_EQ(audio().play(""), AudioEngine::kInvalidId);
}

TEST_F(AudioEngineTest, VolumesAreKeptWithinZeroAndOne) {
    struct Case {
        float asked;
        float kept;
    };
    // NaN compares false with both limits, so an ordinary clamp would let it through; it has to
    // become 0.
    for (const Case& c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        int id = audio().play("second.wav", false, c.asked);
        EXPECT_EQ(audio().getVolume(id), c.kept) << c.asked;
        // Moves the volume away first, so the last check cannot pass on the value left by play.
        audio().setVolume(id, 0.5f);
        EXPECT_EQ(audio().getVolume(id), 0.5f);
        audio().setVolume(id, c.asked);
        EXPECT_EQ(audio().getVolume(id), c.kept) << c.asked;
    }
}

TEST_F(AudioEngineTest, AFinishCallbackMayStartTheNextSoundAndStopAnother) {
    Log log;
    int other = audio().play("second.wav", true);
    int first = audio().play("tenth.wav");
    int second = AudioEngine::kInvalidId;
    // Runs while the engine is delivering finishes, so its set of sounds loses one and gains one
    // in the middle of that work.
    audio().setFinishCallback(first, [&](int, const std::string&) {
        audio().stop(other);
        second = playNoting("tenth.wav", log);
    });
    step(7);
    ASSERT_NE(second, AudioEngine::kInvalidId);
    EXPECT_EQ(audio().getState(other), AudioState::Unknown);
    step(7); // started during frame 7's tasks, it plays from frame 7 on
    // Frames 7 to 12 are the six that 0.1 s needs, so the callback comes in frame 13.
    EXPECT_EQ(log, (Log{{second, 13}}));
}

TEST_F(AudioEngineTest, AFinishWhosePostedDeliveryWasDroppedStillArrives) {
    Log log;
    int id = playNoting("tenth.wav", log);
    step(6);
    // Drops the delivery posted in frame 6, so the engine must notice in the next frame that the
    // finish is still owed.
    MainThreadQueue::shared().clear(); // as a reset between scenes would
    step(1);
    EXPECT_EQ(log, (Log{{id, 7}}));
}

TEST_F(AudioEngineTest, EndingTheOutputDropsEverySoundWithoutCallingBack) {
    Log log;
    int id = playNoting("tenth.wav", log);
    audio().end();
    EXPECT_FALSE(audio().isStarted());
    EXPECT_EQ(audio().getState(id), AudioState::Unknown);
    step(30);
    EXPECT_TRUE(log.empty());
    // Without a start, the first play starts the silent output.
    EXPECT_NE(audio().play("tenth.wav"), AudioEngine::kInvalidId);
    EXPECT_EQ(audio().getOutput(), AudioOutput::Silent);
}

} // namespace
