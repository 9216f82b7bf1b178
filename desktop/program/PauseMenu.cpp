/*
 * Opens and closes the pause screen and the options screen over it, and stops and restarts game
 * time and music with them. The buttons' callbacks merely set flags; `beforeFrame` reads them and
 * calls `setPaused` and `showOptions`, so a screen is not removed from inside its own callback.
 * Both do nothing while `hooks_.parent()` is null or the asked state already holds.
 */
#include "PauseMenu.h"

#include "OptionsScreen.h"
#include "PauseScreen.h"
#include "engine/scene/SceneController.h"
#include "sound/SoundManager.h"

namespace hanatama {

void showPauseScreen(engine::Node& parent, std::function<void()> onResume, std::function<void()> onOptions,
                     bool offerDangerCue) {
    engine::SceneController::shared().pause();
    parent.addChild(PauseScreen::create(std::move(onResume), std::move(onOptions), offerDangerCue),
                    kPauseScreenZ);
    SoundManager::getInstance()->pauseBGM();
}

void hidePauseScreen(engine::Node& parent) {
    parent.removeChildByName(PauseScreen::kName);
    engine::SceneController::shared().resume();
    SoundManager::getInstance()->resumeBGM();
}

void PauseMenu::setPaused(bool on) {
    engine::Node* parent = hooks_.parent();
    if (on == paused_ || !parent) {
        return;
    }
    if (on) {
        PlayerOptions chosen = PlayerOptions::load(optionsPath_);
        const bool offer = !chosen.dangerCueOffered;
        if (offer) {
            // Marked and saved before the screen is shown, so later pauses load it as true and
            // leave the line out.
            chosen.dangerCueOffered = true;
            if (chosen.save(optionsPath_) && hooks_.optionsWritten) {
                hooks_.optionsWritten();
            }
        }
        paused_ = true;
        showPauseScreen(
            *parent, [this] { resumeRequested_ = true; }, [this] { optionsRequested_ = true; }, offer);
    } else {
        // Before `paused_` goes false: `showOptions` returns at once when not paused and would
        // leave the options screen open.
        showOptions(false);
        paused_ = false;
        hidePauseScreen(*parent);
    }
    if (hooks_.pausedChanged) {
        hooks_.pausedChanged(on);
    }
}

void PauseMenu::showOptions(bool on) {
    engine::Node* parent = hooks_.parent();
    if (!paused_ || !parent || on == (optionsScreen_ != nullptr)) {
        return;
    }
    if (!on) {
        parent->removeChildByName(OptionsScreen::kName);
        optionsScreen_ = nullptr;
        return;
    }
    engine::Ref<OptionsScreen> screen =
        OptionsScreen::create(optionsPath_, [this] { optionsClosing_ = true; });
    optionsScreen_ = screen.get();
    // The options as just loaded are the baseline, so opening the screen does not count as a
    // write.
    written_ = screen->options();
    parent->addChild(screen, kPauseScreenZ + 1);
}

void PauseMenu::beforeFrame() {
    if (resumeRequested_) {
        resumeRequested_ = false;
        setPaused(false);
    }
    if (optionsRequested_ || optionsClosing_) {
        showOptions(optionsRequested_);
        optionsRequested_ = optionsClosing_ = false;
    }
    // The screen saves each change itself.
    if (optionsScreen_ && hooks_.optionsWritten && !(optionsScreen_->options() == written_)) {
        written_ = optionsScreen_->options();
        hooks_.optionsWritten();
    }
}

} // namespace hanatama
