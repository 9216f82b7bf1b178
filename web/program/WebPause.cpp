#include "WebPause.h"

#include "GamePause.h"
#include "OptionsScreen.h"
#include "PauseScreen.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "sound/SoundManager.h"

#include <emscripten/emscripten.h>

namespace hanatama {

namespace {

// clang-format off
EM_JS(void, tellPagePaused, (int paused), { if (Module['onPause']) Module['onPause'](!!paused); });
// clang-format on

} // namespace

void WebPause::beforeFrame() {
    if (pauseRequested_) {
        pauseRequested_ = false;
        setPaused(true);
    }
    if (resumeRequested_) {
        resumeRequested_ = false;
        setPaused(false);
    }
    if (optionsRequested_ || optionsClosing_) {
        showOptions(optionsRequested_);
        optionsRequested_ = optionsClosing_ = false;
    }
    // The screen saves each change; the browser keeps the folder only when told.
    if (optionsScreen_ && !(optionsScreen_->options() == written_)) {
        written_ = optionsScreen_->options();
        engine::BrowserStorage::noteFileWritten();
    }
}

void WebPause::setPaused(bool on) {
    engine::SceneController& controller = engine::SceneController::shared();
    engine::Scene* scene = controller.getRunningScene();
    if (on == paused_ || !scene) {
        return;
    }
    paused_ = on;
    tellPagePaused(on ? 1 : 0);
    if (!on) {
        showOptions(false);
        scene->removeChildByName(PauseScreen::kName);
        controller.resume();
        SoundManager::getInstance()->resumeBGM();
        return;
    }
    // The first pause of a player points to the danger cue, once.
    PlayerOptions chosen = PlayerOptions::load(optionsPath_);
    const bool offer = !chosen.dangerCueOffered;
    if (offer) {
        chosen.dangerCueOffered = true;
        if (chosen.save(optionsPath_)) {
            engine::BrowserStorage::noteFileWritten();
        }
    }
    controller.pause();
    scene->addChild(
        PauseScreen::create([this] { resumeRequested_ = true; }, [this] { optionsRequested_ = true; }, offer),
        kPauseScreenZ);
    SoundManager::getInstance()->pauseBGM();
}

void WebPause::showOptions(bool on) {
    engine::Scene* scene = engine::SceneController::shared().getRunningScene();
    if (!paused_ || !scene || on == (optionsScreen_ != nullptr)) {
        return;
    }
    if (!on) {
        scene->removeChildByName(OptionsScreen::kName);
        optionsScreen_ = nullptr;
        return;
    }
    engine::Ref<OptionsScreen> screen =
        OptionsScreen::create(optionsPath_, [this] { optionsClosing_ = true; });
    optionsScreen_ = screen.get();
    written_ = screen->options();
    scene->addChild(screen, kPauseScreenZ + 1);
}

} // namespace hanatama
