/*
 * Checks when the sound manager lets an effect or a piece of music start, using an audio engine
 * with silent output. Enemy effects hold a slot per type until they end, normal effects have none,
 * and music is tracked by a single id. The sound switch exists twice, as a saved value read for
 * music and as a cached one read for effects, and the tests set them apart to tell which is used.
 * Since the manager is a singleton, its slots and music id are reset before each test.
 */
#include "sound/SoundManager.h"

#include "core/UDManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "game/GameFixture.h"

#include <gtest/gtest.h>

using engine::AudioEngine;
using engine::AudioState;

namespace {

/// The silent output over the game's sounds, a fresh store, and the sound manager with no effect
/// playing and no music started.
class SoundManagerTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::shared().addSearchPath(GAME_AUDIO_DIR);
        ASSERT_EQ(audio().start(engine::AudioOutput::Silent), engine::AudioOutput::Silent);
        sound().resetSEPlayAble();
        // -1 stands for no music. An id left by an earlier test would make the checks for -1 fail,
        // since playBGM() leaves the field alone when it starts nothing.
        sound().bgmAudioId = -1;
        setSwitch(true);
    }
    // The audio engine is ended before the base fixture is taken down, so no sound is still
    // playing while the rest goes away.
    void TearDown() override {
        audio().end();
        GameFixture::TearDown();
    }

    static AudioEngine& audio() { return AudioEngine::shared(); }
    static SoundManager& sound() { return *SoundManager::getInstance(); }

    /// Saves the switch and refreshes the cache, as the sound button does.
    static void setSwitch(bool on) {
        UDManager::setDataInt(UDManager::PlaySoundKey, on ? 1 : 0);
        // Saving alone does not reach the effects, which read the cache. This call loads the saved
        // value into it.
        UDManager::shareUDManager()->setupItemLevel();
    }

    /// How many sounds `request` started: ids count up, so two probes around it bracket them.
    static int playsDuring(const std::function<void()>& request) {
        // The probes go straight to the audio engine, so they play even with the switch off and
        // take no enemy slot.
        int before = audio().play(SoundManager::ButtonTapSE);
        request();
        int after = audio().play(SoundManager::ButtonTapSE);
        audio().stop(before);
        audio().stop(after);
        // If the first probe gets id 10 and the request starts three sounds, 11 to 13, the second
        // probe gets 14, and 14 - 10 - 1 = 3.
        return after - before - 1;
    }

    /// Steps frames until the enemy-eaten slot frees itself; the frames taken, or -1 after 10 s.
    int framesUntilDeadSlotFree() {
        for (int frame = 1; frame <= 600; ++frame) {
            step();
            if (!sound().deadSEPlaying) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(SoundManagerTest, EachEnemyEffectPlaysOneAtATimeAndANormalEffectAlways) {
    struct Case {
        SEType type;
        int requests;
        int expectedPlays;
    };
    // The same sound file serves all the cases, so the limit is shown to depend on the type and
    // not on the file. The values 0 and 4 match none of the three types and play nothing.
    for (const Case& c :
         {Case{SEType::EnemyDead, 3, 1}, Case{SEType::EnemyHit, 3, 1}, Case{SEType::Normal, 3, 3},
          Case{static_cast<SEType>(0), 2, 0}, Case{static_cast<SEType>(4), 2, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The sound from the previous case is still running and would hold its slot.
        sound().resetSEPlayAble();
        int plays = playsDuring([&] {
            for (int i = 0; i < c.requests; ++i) {
                sound().PlaySE(SoundManager::DeadEnemySE, c.type, true);
            }
        });
        EXPECT_EQ(plays, c.expectedPlays);
    }
}

TEST_F(SoundManagerTest, AnEnemyEffectFreesItsSlotWhenItEndsAndTheNextOnePlaysThen) {
    sound().PlaySE(SoundManager::DeadEnemySE, SEType::EnemyDead, true);
    sound().PlaySE(SoundManager::FallBallSE, SEType::EnemyHit, true);
    EXPECT_TRUE(sound().deadSEPlaying);
    EXPECT_TRUE(sound().hitSEPlaying);
    // More than one frame means that the slot was really held while the sound played, not released
    // right after the request.
    ASSERT_GT(framesUntilDeadSlotFree(), 1);
    EXPECT_EQ(playsDuring([] { sound().PlaySE(SoundManager::DeadEnemySE, SEType::EnemyDead, true); }), 1);
}

TEST_F(SoundManagerTest, AnEffectThatCannotPlayDoesNotBlockTheNextOne) {
    for (SEType type : {SEType::EnemyDead, SEType::EnemyHit}) {
        sound().resetSEPlayAble();
        sound().PlaySE("no_such_sound.mp3", type, true);
        // A sound that fails to start has no end that could free the slot, so the slot must be
        // free again when PlaySE() returns, or this type would stay silent until a reset.
        EXPECT_FALSE(sound().deadSEPlaying);
        EXPECT_FALSE(sound().hitSEPlaying);
        EXPECT_EQ(playsDuring([type] { sound().PlaySE(SoundManager::DeadEnemySE, type, true); }), 1);
    }
}

TEST_F(SoundManagerTest, AnEffectNotToBePlayedOrWithTheSwitchOffPlaysNothingAndBlocksNothing) {
    EXPECT_EQ(playsDuring([] { sound().PlaySE(SoundManager::DeadEnemySE, SEType::EnemyDead, false); }), 0);
    // The request is turned down before the slot is taken. Taking it first would block the next
    // effect although nothing is playing.
    EXPECT_FALSE(sound().deadSEPlaying);
    setSwitch(false);
    EXPECT_EQ(playsDuring([] {
                  sound().PlaySE(SoundManager::DeadEnemySE, SEType::EnemyDead, true);
                  sound().PlaySE(SoundManager::ButtonTapSE, SEType::Normal, true);
              }),
              0);
    EXPECT_FALSE(sound().deadSEPlaying);
    setSwitch(true);
    EXPECT_EQ(playsDuring([] { sound().PlaySE(SoundManager::DeadEnemySE, SEType::EnemyDead, true); }), 1);
}

TEST_F(SoundManagerTest, EffectsFollowTheCachedSwitchAndMusicTheSavedOne) {
    UDManager::setDataInt(UDManager::PlaySoundKey, 0); // saved off, cache still on
    EXPECT_EQ(playsDuring([] { sound().PlaySE(SoundManager::ButtonTapSE, SEType::Normal, true); }), 1);
    sound().playBGM(SoundManager::StageBGM, true);
    EXPECT_EQ(sound().bgmAudioId, -1);
}

TEST_F(SoundManagerTest, NewMusicStopsTheOldAndPauseAndResumeReachIt) {
    sound().playBGM(SoundManager::StageBGM, true);
    int first = sound().bgmAudioId;
    ASSERT_NE(first, -1);
    EXPECT_EQ(audio().getState(first), AudioState::Playing);
    sound().playBGM(SoundManager::StageBGM2, true);
    int second = sound().bgmAudioId;
    EXPECT_NE(second, first);
    // Unknown is the state of an id that the engine no longer plays, so the old music was stopped
    // and not just paused.
    EXPECT_EQ(audio().getState(first), AudioState::Unknown);
    sound().pauseBGM();
    EXPECT_EQ(audio().getState(second), AudioState::Paused);
    sound().resumeBGM();
    EXPECT_EQ(audio().getState(second), AudioState::Playing);
    sound().stopBGM();
    EXPECT_EQ(audio().getState(second), AudioState::Unknown);
    // stopBGM() leaves the id in place, so an id other than -1 does not mean that music is
    // playing.
    EXPECT_EQ(sound().bgmAudioId, second);
}

TEST_F(SoundManagerTest, WithTheSoundOffMusicStartsNothingAndSwitchingOnStartsNoMusic) {
    setSwitch(false);
    sound().playBGM(SoundManager::ResultBGM, true);
    EXPECT_EQ(sound().bgmAudioId, -1);
    // The switch goes from off to on here. Music has to be asked for again with playBGM(), as the
    // id stays at -1.
    SoundManager::soundOnOffChange();
    EXPECT_EQ(sound().bgmAudioId, -1);
    sound().pauseBGM(); // on id -1: ignored
    sound().resumeBGM();
    EXPECT_EQ(sound().bgmAudioId, -1);
}

TEST_F(SoundManagerTest, TheSwitchFlipsTheSavedValue) {
    struct Case {
        const char* saved; // nullptr: never saved
        int expected;
    };
    // Any saved number other than 0 counts as on, so "7" flips to 0 just like "1".
    for (const Case& c : {Case{nullptr, 0}, Case{"1", 0}, Case{"0", 1}, Case{"7", 0}}) {
        SCOPED_TRACE(c.saved ? c.saved : "unsaved");
        if (c.saved) {
            UDManager::setDataString(UDManager::PlaySoundKey, c.saved);
        } else {
            UDManager::setDataString(UDManager::PlaySoundKey, "");
        }
        SoundManager::soundOnOffChange();
        // The fallback of -1 is neither of the expected values, so a flip that saved nothing
        // cannot pass.
        EXPECT_EQ(UDManager::getDataInt(UDManager::PlaySoundKey, -1), c.expected);
    }
}

TEST_F(SoundManagerTest, ResetFreesBothSlots) {
    // Despite its name this is no plain query: a true answer also takes the slot, so the second
    // call gets false until the reset. The two slots are independent, as the dead slot is still
    // free afterwards.
    EXPECT_TRUE(sound().isPlayEnemyHitSE());
    EXPECT_FALSE(sound().isPlayEnemyHitSE());
    EXPECT_TRUE(sound().isPlayEnemyDeadSE());
    sound().resetSEPlayAble();
    EXPECT_TRUE(sound().isPlayEnemyHitSE());
    EXPECT_TRUE(sound().isPlayEnemyDeadSE());
}

} // namespace
