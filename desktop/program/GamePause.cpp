/*
 * Puts the pause screen up and takes it down, both times on the node pauseScreenParent gives. With
 * a desktop host that is the overlay's root, otherwise the running scene. The window events of a
 * recorded game go through the same pauseGame and resumeGame, so a replay pauses the way a player
 * does.
 */
#include "GamePause.h"

#include "desktop/host/DesktopHost.h"
#include "desktop/host/HostOverlay.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "sound/SoundManager.h"

namespace hanatama {

engine::Node* pauseScreenParent() {
    DesktopHost* host = desktopHost();
    return host ? static_cast<engine::Node*>(host->overlay().root())
                : engine::SceneController::shared().getRunningScene();
}

bool pauseGame(std::function<void()> onResume, std::function<void()> onOptions, bool offerDangerCue) {
    engine::Node* parent = pauseScreenParent();
    if (!parent) {
        return false;
    }
    showPauseScreen(*parent, std::move(onResume), std::move(onOptions), offerDangerCue);
    return true;
}

void resumeGame() {
    if (engine::Node* parent = pauseScreenParent()) {
        hidePauseScreen(*parent);
    } else {
        // With no node there is no pause screen to take down, so game time and music are set going
        // here directly.
        engine::SceneController::shared().resume();
        SoundManager::getInstance()->resumeBGM();
    }
}

void applyWindowEvent(ReplayEvent event, engine::Application& app) {
    switch (event) {
    case ReplayEvent::PauseOn:
        pauseGame(nullptr);
        break;
    case ReplayEvent::PauseOff:
        resumeGame();
        break;
    case ReplayEvent::Background:
        app.onEnterBackground();
        break;
    case ReplayEvent::Foreground:
        app.onEnterForeground();
        break;
    }
}

} // namespace hanatama
