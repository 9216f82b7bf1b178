/*
 * Shows the tutorial dialog, the game over layer and the shop and picture menus above it, and
 * leads back from them. showGameOverLayer ties the layer's callbacks to the transitions here. A
 * transition hides the status layer and switches the result's buttons off; the menu's back
 * callback then ends in tranditionToGameOverLayer, which brings both back. gameOverLayer is a raw
 * pointer set when the layer is built here, so it is checked for null before use.
 */
#include "core/Common.h"
#include "core/GameEvents.h"
#include "core/UDManager.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "menus/DialogLayer.h"
#include "menus/GameOverLayer.h"
#include "menus/PictureLayer.h"
#include "menus/ShopLayer.h"
#include "native/NativeCodeLauncher.h"
#include "play/MainGameScene.h"
#include "play/StatusLayer.h"

// The screens over the scene after a game. A hook, when set, stands in for its screen.

void MainGameScene::showTutorialDialog(std::function<void()> finished) {
    if (tutorialDialogCallback) {
        tutorialDialogCallback(*this, std::move(finished));
        return;
    }
    engine::Ref<DialogLayer> dialog = DialogLayer::create();
    // Without a dialog nothing would call back later, so the continuation runs at once and the
    // flow goes on.
    if (!dialog) {
        finished();
        return;
    }
    // The dialog calls back before it saves the next step, so the intro still hears a first play.
    dialog->finishCallback = std::move(finished);
    addChild(dialog, TutorialDialogZ);
}

void MainGameScene::showGameOverLayer() {
    // Stands before the hook check, so the circle fades whichever screen follows.
    if (baseCircle) {
        baseCircle->runAction(engine::FadeOut::create(0.5));
    }
    if (gameOverLayerCallback) {
        gameOverLayerCallback(*this);
        return;
    }
    engine::Ref<GameOverLayer> layer = GameOverLayer::create();
    if (!layer) {
        return;
    }
    layer->setPointText();
    layer->retryCallback = [] { MainGameScene::gameRetry(); };
    layer->movieRewardCallback = [this] { statusLayer->watchMovieAnimation(); };
    layer->shopCallback = [this] { transitionToShop(); };
    layer->libraryCallback = [this] { transitionToPicture(); };
    addChild(layer, GameOverLayerZ);
    gameOverLayer = layer.get();
    GameEvents::tell([](GameEvents& e) { e.onResultScreenShown(); });
}

// The shared way into a menu above the result. Menu must offer create(), backCallback and
// retryCallback.
template <class Menu>
void MainGameScene::openMenuOverResult(const std::function<void(MainGameScene& scene)>& hook, int z) {
    if (hook) {
        hook(*this);
    } else if (engine::Ref<Menu> menu = Menu::create()) {
        menu->backCallback = [this] { tranditionToGameOverLayer(); };
        menu->retryCallback = [this] { tranditionToGameRetry(); };
        addChild(menu, z);
    }
    // Also reached after a hook, so a hook need not hide the status layer or switch the buttons
    // off itself.
    statusLayer->setVisible(false);
    if (gameOverLayer) {
        gameOverLayer->setAllButtonTouchEnable(false);
    }
}

void MainGameScene::transitionToShop() {
    openMenuOverResult<ShopLayer>(shopCallback, ShopLayerZ);
}

void MainGameScene::transitionToPicture() {
    openMenuOverResult<PictureLayer>(pictureCallback, PictureLayerZ);
}

void MainGameScene::tranditionToGameOverLayer() {
    statusLayer->setVisible(true);
    if (backToGameOverLayerCallback) {
        backToGameOverLayerCallback(*this);
        return;
    }
    GameOverLayer* layer = gameOverLayer;
    if (!layer) {
        return;
    }
    layer->setAllButtonTouchEnable(true);
    layer->checkLibraryNewBudge();
    engine::Ref<engine::Layer> blocker = Common::MakeTransparentLayer();
    layer->addChild(blocker, 100);
    // The action runs on the layer, which also holds the blocker as a child, so the raw pointers
    // in the callback stay valid until it has run.
    engine::Layer* blockerNode = blocker.get();
    // The shop may have spent points.
    layer->displayedPoint = UDManager::getPoint();
    layer->setPointText();
    layer->runAction(
        engine::Sequence::create({engine::FadeIn::create(0.5), engine::CallFunc::create([layer, blockerNode] {
                                      // With the tutorial flag at 3 the retry button gets its
                                      // effect and the native rectangle is left out; with other
                                      // values it is the reverse.
                                      if (UDManager::getTutorialFlag() == 3) {
                                          layer->retryButtonEffect();
                                      } else {
                                          NativeCodeLauncher::getInstance()->showRectangle(true);
                                      }
                                      layer->setButtonEnabled(true);
                                      blockerNode->removeFromParent();
                                  })}));
}
