/*
 * Builds the game scene, connects the play field to the HUD and the joystick picture, and takes a
 * game from its start to its result. onEnter() creates the children and hands the field its
 * callbacks; the end of the scene transition then starts the game or shows the login bonus. From
 * there the field drives the scene through those callbacks, up to gameOver(), which stores the
 * records before it shows the result. A retry resets the shared game state and replaces the scene,
 * so a scene object serves a single game.
 */
#include "play/MainGameScene.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Button.h"
#include "native/NativeCodeLauncher.h"
#include "play/MainGameLayer.h"
#include "play/StatusLayer.h"
#include "sound/SoundManager.h"

#include <cmath>
#include <string>

engine::Ref<engine::Scene> MainGameScene::createScene() {
    engine::Ref<engine::Scene> scene = engine::createSceneWithPhysics();
    engine::Ref<MainGameScene> layer = create();
    if (!scene || !layer) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

bool MainGameScene::init() {
    return Layer::init();
}

void MainGameScene::onEnter() {
    Layer::onEnter();
    if (gameLayer) {
        return; // built on the first entry
    }
    // Done on entry and not in init(), since getScene() needs this layer to be attached to its
    // scene. Without gravity, bodies move only by what the game gives them.
    if (engine::PhysicsWorld* world = engine::getPhysicsWorld(getScene())) {
        world->setGravity({0, 0});
    }
    const engine::Size sceneSize = engine::SceneController::shared().getVisibleSize();

    engine::Ref<engine::Layer> container = engine::Layer::create();
    container->setPosition(0, 0);
    addChild(container, ContainerZ);
    containerLayer = container.get();

    engine::Ref<StatusLayer> status = StatusLayer::create();
    engine::Ref<MainGameLayer> field = MainGameLayer::create();
    // gameLayer stays null on this path, which also keeps onEnterTransitionDidFinish() from
    // starting a game.
    if (!status || !field) {
        return; // the scene stays empty: without either there is no game to show
    }
    status->setPosition(0, sceneSize.height - status->getContentSize().height + Common::statusLayerUnder);
    addChild(status, StatusLayerZ);
    statusLayer = status.get();

    // gameOver() raises this count, so the buttons are missing until a first game has ended. Their
    // pointers are then null, and code that uses them has to check.
    if (UDManager::getSavedInt(UDManager::TotalGamePlayCountKey) > 0) {
        createButton();
    }

    // Centres the field across the screen: a view 768 wide and a field 640 wide give x = 64. The
    // result is negative when the field is wider than the view.
    field->setPosition((sceneSize.width - field->getContentSize().width) * 0.5f,
                       Common::ObjectLayerHeightOffset);
    // The callbacks are set before the field is added to the running scene, so they are in place
    // when it enters. They capture this scene, which holds the field below it through the
    // container.
    field->checkDeathblowButtonCallback = [this] { checkDeathblowButton(); };
    field->gameOverCallback = [this] { gameOver(); };
    field->updateScoreCallback = [this] { statusLayer->updateScore(); };
    field->advanceProgressBarCallback = [this](int stageCount, float seconds) {
        statusLayer->advanceProgressBar(stageCount, seconds);
    };
    field->moveBaseTouchCircleCallback = [this](bool shown, engine::Vec2 at) {
        moveBaseTouchCircle(shown, at);
    };
    field->moveCenterTouchCircleCallback = [this](engine::Vec2 current, engine::Vec2 start) {
        moveCenterTouchCircle(current, start);
    };
    field->startZorpImageAnimationCallback = [this] { statusLayer->startZorpImageAnimation(); };
    container->addChild(field, 1);
    // Set last: a non-null gameLayer means that the HUD exists and the callbacks are wired, and it
    // stops a later entry from building again.
    gameLayer = field.get();
}

void MainGameScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (!gameLayer || entryFinished) {
        return;
    }
    // Set before either branch, so coming back to this scene later starts neither a second game
    // nor a second bonus dialog.
    entryFinished = true;
    if (Common::isAbleGetLoginBonus() && UDManager::getSavedDouble(UDManager::LastPlayedPointKey) > 0) {
        GameManager::getInstance()->updateEnemyDetail();
        createLoginBonusDialog();
        return;
    }
    gameStart();
}

void MainGameScene::gameStart() {
    // The tutorial flag is read when the action fires, not when gameStart() is called. On the
    // tutorial path the field's animation waits until the dialog reports that it has closed.
    runAction(engine::Sequence::create({engine::DelayTime::create(0), engine::CallFunc::create([this] {
                                            if (UDManager::getTutorialFlag() != 0) {
                                                gameLayer->startScaleDownAnimation(4);
                                                return;
                                            }
                                            showTutorialDialog(
                                                [this] { gameLayer->startScaleDownAnimation(8); });
                                        })}));
}

// Creates the circle and its dot on first use. A picture that fails to load leaves its pointer
// null, so the next call tries again.
void MainGameScene::moveBaseTouchCircle(bool shown, engine::Vec2 position) {
    if (!baseCircle) {
        engine::Ref<engine::Sprite> circle = engine::Sprite::create("circle.png");
        if (!circle) {
            return;
        }
        circle->setPosition(0, 0);
        addChild(circle, TouchCircleZ);
        baseCircle = circle.get();
    }
    if (!centerDot) {
        if (engine::Ref<engine::Sprite> dot = engine::Sprite::create("dot.png")) {
            const engine::Size size = baseCircle->getContentSize();
            dot->setPosition(size.width * 0.5f, size.height * 0.5f);
            // As a child of the circle the dot moves and hides with it, and its position counts
            // from the circle's lower left corner.
            baseCircle->addChild(dot, TouchCircleZ);
            centerDot = dot.get();
        }
    }
    // When hiding, the position passed in is ignored and the circle keeps its last place.
    if (shown) {
        baseCircle->setPosition(position);
    }
    baseCircle->setVisible(shown);
}

void MainGameScene::moveCenterTouchCircle(engine::Vec2 current, engine::Vec2 start) {
    // A dot exists only inside a circle, so this check covers baseCircle as well.
    if (!centerDot) {
        return;
    }
    // Only the direction of the drag counts; the dot sits at CenterDotRadius however far the
    // finger has moved. A drag of (0, 50) gives 90 degrees and puts the dot 35 above the centre.
    // With no movement atan2 gives 0, so the dot sits 35 to the right.
    const float angle = std::atan2(current.y - start.y, current.x - start.x);
    const engine::Size size = baseCircle->getContentSize();
    centerDot->setPosition(
        static_cast<float>(size.width * 0.5 + CenterDotRadius * std::cos(static_cast<double>(angle))),
        static_cast<float>(size.height * 0.5 + CenterDotRadius * std::sin(static_cast<double>(angle))));
}

void MainGameScene::gameOver() {
    // The field's listeners are removed further down, so the release of a finger still on the
    // screen can no longer hide the circle.
    if (baseCircle) {
        baseCircle->setVisible(false);
    }
    SoundManager::getInstance()->PlaySE(SoundManager::GameOverSE, SEType::Normal, true);
    GameManager* gm = GameManager::getInstance();
    NativeCodeLauncher* native = NativeCodeLauncher::getInstance();
    // Read before finishedGame() and calculateSkipCount() get to work on the manager's state.
    const int reached = gm->stageNumber + GameManager::getSumSkipStageCount();
    // The saved record only rises; an equal or lower result writes nothing.
    if (UDManager::getSavedInt(UDManager::MaxArriveStage) < reached) {
        UDManager::setDataInt(UDManager::MaxArriveStage, reached);
    }
    Common::ActiveGamePlayCount += 1;
    native->sendEventTracking("UserData", "GamePlayCount_" + std::to_string(Common::ActiveGamePlayCount), 1.0,
                              "PlayGame");
    const int total = UDManager::addToSavedInt(UDManager::TotalGamePlayCountKey, 1);
    native->sendEventTracking("UserData", "TotalGamePlayCount_" + std::to_string(total), 1.0, "PlayGame");
    // The stage reached is the one the player failed in, so one less was cleared: reaching 5
    // reports ClearStage_4.
    native->sendEventTracking("UserData", "ClearStage_" + std::to_string(reached - 1), reached - 1,
                              "PlayGame");
    UDManager::addToSavedInt(UDManager::TotalBreakCount, gm->gameEatCount);
    gm->finishedGame();
    statusLayer->showStageNumber();
    gm->calculateSkipCount();
    // The play field's listeners only: the host's overlays listen on the same dispatcher.
    gameLayer->removeEventListeners();
    for (engine::Button* button : {stopTimeButton, smallLightButton, noseButton}) {
        if (button) {
            // Without listeners a tap during the fade cannot start an attack in a finished game.
            engine::SceneController::shared().getEventDispatcher().removeEventListenersForTarget(button);
            // They belong to the field that is over: they fade with it rather than stay bright.
            Common::SetCascadeOpacityEnabled(button, true);
            button->runAction(engine::FadeOut::create(MainGameLayer::GameOverFadeSeconds));
        }
    }
    gm->fromGame = true;
    showGameOverLayer();
}

// The shared state is reset before the new scene is created, so that its layers are built from
// fresh values. If creation fails, the running scene stays in place, though its game state is
// already reset.
void MainGameScene::gameRetry() {
    SoundManager::getInstance()->resetSEPlayAble();
    GameManager::getInstance()->resetGameParameter();
    if (engine::Ref<engine::Scene> next = createScene()) {
        engine::SceneController::shared().replaceScene(next, 0.5);
    }
}

void MainGameScene::tranditionToGameRetry() {
    gameRetry();
}
