#include "GamePause.h"

#include "PauseScreen.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "sound/SoundManager.h"

namespace hanatama {

namespace {

constexpr int kPauseScreenZ = 1'000'000;

} // namespace

bool pauseGame(std::function<void()> onResume) {
    engine::SceneController& controller = engine::SceneController::shared();
    engine::Scene* scene = controller.getRunningScene();
    if (!scene) {
        return false;
    }
    controller.pause();
    scene->addChild(PauseScreen::create(std::move(onResume)), kPauseScreenZ);
    SoundManager::getInstance()->pauseBGM();
    return true;
}

void resumeGame() {
    engine::SceneController& controller = engine::SceneController::shared();
    if (engine::Scene* scene = controller.getRunningScene()) {
        scene->removeChildByName(PauseScreen::kName);
    }
    controller.resume();
    SoundManager::getInstance()->resumeBGM();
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
