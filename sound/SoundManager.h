#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "sound/SEType.h"

#include <string>

/// The game's music and effects. Keeps at most one enemy-hit and one enemy-eaten effect playing at a
/// time, and honours the sound switch: music reads the saved switch, effects the cached one of
/// UDManager. Main thread only.
class SoundManager : public engine::Node {
public:
    static constexpr const char* StageBGM = "StageBGM.mp3";
    static constexpr const char* StageBGM2 = "StageBGM2.mp3";
    static constexpr const char* ResultBGM = "ResultBGM.mp3";
    static constexpr const char* GameStartSE = "GameStart.mp3";
    static constexpr const char* GameOverSE = "GameOver.mp3";
    static constexpr const char* ButtonTapSE = "ButtonTap.mp3";
    static constexpr const char* pictureEnemyTouchSE = "ButtonTap_2.mp3";
    static constexpr const char* FirstPlaySE = "FirstPlay.mp3";
    static constexpr const char* StageExpansionSE = "StageExpansion.mp3";
    static constexpr const char* FallBallSE = "FallBall.mp3";
    static constexpr const char* DeadEnemySE = "se_hit_break.mp3";
    static constexpr const char* SpecialAttackSE = "se_hissatsu.mp3";
    static constexpr const char* openingSE = "opening.mp3";

    /// Made on first use, never added to a scene; lives until the process ends.
    static SoundManager* getInstance();

    /// Starts music in place of the last one, unless the saved switch is off.
    void playBGM(const char* file, bool loop);
    /// The id of the last music keeps its value, so a later resume still names it.
    void stopBGM();
    void pauseBGM();
    void resumeBGM();

    void PlaySE(const char* file, SEType type, bool play);

    /// Claims the enemy-hit slot: false while an enemy-hit effect plays.
    bool isPlayEnemyHitSE();
    bool isPlayEnemyDeadSE();
    void hitSEFinishedCallBack(int id, const std::string& file);
    void deadSEFinishedCallBack(int id, const std::string& file);
    /// Frees both slots (a retried game starts with none blocked).
    void resetSEPlayAble();

    /// Flips the saved switch and tells every picture of it (`SoundSwitchEventKey`); the cached switch
    /// changes only when the caller refreshes it.
    static void soundOnOffChange();
    /// Custom event without data, dispatched after each flip of the saved switch, whoever flipped it.
    static constexpr const char* SoundSwitchEventKey = "soundSwitchChanged";

    /// -1 until music first starts.
    int bgmAudioId = -1;
    bool deadSEPlaying = false;
    bool hitSEPlaying = false;

    static engine::Ref<SoundManager> create() { return engine::createInitialized<SoundManager>(); }

protected:
    SoundManager() = default;

private:
    /// Plays once at full volume; the id, or -1 when it cannot play.
    static int playOnce(const char* file);
    using FinishedCallBack = void (SoundManager::*)(int, const std::string&);
    /// Plays an effect whose slot was just claimed, freeing the slot when it ends.
    void playLimited(const char* file, bool& playing, FinishedCallBack finished);
};
