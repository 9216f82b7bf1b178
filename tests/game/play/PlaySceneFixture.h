#pragma once

#include "PlayFixture.h"
#include "core/UDManager.h"
#include "desktop/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "native/NativeCodeLauncher.h"
#include "play/MainGameLayer.h"
#include "play/MainGameScene.h"
#include "play/StatusLayer.h"
#include "sound/SoundManager.h"

#include <functional>

namespace play_testing {

/// The real main game scene on the silent audio output and the desktop host, played by a finger: touches are
/// queued the way the window queues them and every frame is 1/60 s. By default the saved data is that of a
/// player past the first game (tutorial done, attack buttons shown).
class PlaySceneFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_EQ(engine::AudioEngine::shared().start(engine::AudioOutput::Silent),
                  engine::AudioOutput::Silent);
        SoundManager::getInstance()->resetSEPlayAble();
        NativeCodeLauncher::getInstance()->setAdJson(AdJson{});
        installDesktopHost(HostSettings{}, dir / "host");
        UDManager::setDataInt(UDManager::TutorialFlagKey, 4);
        UDManager::setDataInt(UDManager::TotalGamePlayCountKey, 1);
    }
    void TearDown() override {
        gameScene = nullptr;
        running = nullptr;
        uninstallDesktopHost();
        engine::AudioEngine::shared().end();
        PlayFixture::TearDown();
    }

    /// Builds a new scene and runs it in place of whatever runs; `beforeEntry` may install hooks.
    void enter(const std::function<void(MainGameScene&)>& beforeEntry = {}) {
        running = MainGameScene::createScene();
        ASSERT_TRUE(running);
        gameScene = dynamic_cast<MainGameScene*>(running->getChildren().front().get());
        ASSERT_NE(gameScene, nullptr);
        gameScene->gameOverLayerCallback = [this](MainGameScene&) { ++gameOvers; };
        if (beforeEntry) {
            beforeEntry(*gameScene);
        }
        controller().runWithScene(running); // entered without a fade, its entry is complete at once
        ASSERT_NE(gameScene->getGameLayer(), nullptr);
    }
    /// Steps until the intro zoom has ended (the touch blocker is gone); false after 20 s.
    bool waitForIntro() {
        for (int i = 0; i < 1200; ++i) {
            if (!layer()->getTouchBlocker()) {
                return true;
            }
            step();
        }
        return false;
    }
    /// Enters, waits for the intro and taps the field: play has started.
    void startPlaying() {
        enter();
        ASSERT_TRUE(waitForIntro());
        tap({320, 300});
        ASSERT_TRUE(gm().playing);
    }

    void touch(engine::TouchPhase phase, engine::Vec2 at, int id = 1) {
        controller().queueTouch(phase, id, at);
        step();
    }
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at, ++touchId);
        touch(engine::TouchPhase::Ended, at, touchId);
    }
    /// Down, `frames` moves along a straight line, and, unless `hold`, up.
    void drag(engine::Vec2 from, engine::Vec2 to, int frames, bool hold = false) {
        const int id = ++touchId;
        touch(engine::TouchPhase::Began, from, id);
        for (int i = 1; i <= frames; ++i) {
            touch(engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / frames), id);
        }
        if (!hold) {
            touch(engine::TouchPhase::Ended, to, id);
        }
    }
    /// Steps until the predicate holds; the frames taken, or -1 after `limit` frames.
    int stepUntil(const std::function<bool()>& done, int limit = 3600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return i;
            }
            step();
        }
        return done() ? limit : -1;
    }

    /// What the HUD's rank pill and high score read: the saved values and the remote switch.
    static void configureHud(bool highScoreOnly, double highScore, int rank) {
        UDManager::setDataDouble(UDManager::HighScoreKey, highScore);
        UDManager::setDataInt(UDManager::SelfRankKey, rank);
        AdJson record;
        record.dispHighScore = highScoreOnly;
        NativeCodeLauncher::getInstance()->setAdJson(record);
    }

    MainGameLayer* layer() const { return gameScene->getGameLayer(); }
    StatusLayer* status() const { return gameScene->getStatusLayer(); }

    engine::Ref<engine::Scene> running;
    MainGameScene* gameScene = nullptr;
    int gameOvers = 0;
    int touchId = 0;
};

} // namespace play_testing
