#include "engine/actions/FadeTo.h"
#include "engine/render/Sprite.h"
#include "play/MainGameScene.h"
#include "play/StatusLayer.h"

// The screens over the scene after a game. Each is reached through its hook until it is built in.

void MainGameScene::showGameOverLayer() {
    if (baseCircle) {
        baseCircle->runAction(engine::FadeOut::create(0.5));
    }
    if (gameOverLayerCallback) {
        gameOverLayerCallback(*this);
    }
}

void MainGameScene::transitionToShop() {
    if (shopCallback) {
        shopCallback(*this);
    }
    statusLayer->setVisible(false);
}

void MainGameScene::transitionToPicture() {
    if (pictureCallback) {
        pictureCallback(*this);
    }
    statusLayer->setVisible(false);
}

void MainGameScene::tranditionToGameOverLayer() {
    statusLayer->setVisible(true);
    if (backToGameOverLayerCallback) {
        backToGameOverLayerCallback(*this);
    }
}
