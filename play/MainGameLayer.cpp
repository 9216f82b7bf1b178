/*
 * Builds the play field's node tree and drives one game through it. init() creates the nodes and
 * wires the touch panel; startScaleDownAnimation() zooms the object layer to scale 1 and ends in
 * finishIntro(), which schedules update(). The first touch reaches startGame(), which sets the
 * game manager's playing flag; until then update() returns at once. Each frame update() follows
 * the zoom, the remaining time and the combo, and at time-up it clears the flag and leads to
 * gameover(), directly or after the last bonus text.
 */
#include "play/MainGameLayer.h"

#include "core/Common.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "creatures/Enemy.h"
#include "creatures/Player.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"
#include "native/NativeCodeLauncher.h"
#include "play/DangerCue.h"
#include "play/Deathblow.h"
#include "play/TouchPanel.h"
#include "sound/SoundManager.h"

#include <cmath>
#include <cstdio>
#include <vector>

// Stages 0 to 7 halve the scale step by step: 0 gives 1/2, 3 gives 1/16, 7 gives 1/256. Stage 8
// and "none yet" also start at 1/256, and other values at 1/512.
float MainGameLayer::introStartScale(int maxStage) {
    if (maxStage == -1 || maxStage == 8) {
        return 1.0f / 256;
    }
    if (maxStage >= 0 && maxStage <= 7) {
        return static_cast<float>(std::pow(0.5, maxStage + 1));
    }
    return 1.0f / 512;
}

bool MainGameLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    setContentSize({engine::SceneController::kDesignWidth, Common::gameScreenHeight});

    // At z-order 100 this layer lies above the touch panel at 10 until finishIntro() removes it.
    engine::Ref<engine::Layer> blocker = Common::MakeTransparentLayer();
    addChild(blocker, 100);
    touchBlocker = blocker.get();

    engine::Ref<ObjectLayer> field = ObjectLayer::create();
    field->setContentSize({engine::SceneController::kDesignWidth, Common::gameScreenHeight});
    field->setPosition(0, 0);
    addChild(field, 1);
    objectLayer = field.get();

    // Each stage change halves the object layer's scale, so picture i, enlarged 2^i times, is back
    // at its own size after i changes: picture 3 is 8 times as large and the layer then stands at
    // 1/8. Twelve pictures are the limit, however large roopMaxStage is.
    for (int i = 0; i < Common::roopMaxStage; ++i) {
        if (i <= 11) {
            addBackgroundImage(i, static_cast<float>(std::pow(2.0, i)));
        }
    }
    targetScale = introStartScale(Common::MaxStage);
    objectLayer->setScale(targetScale);

    engine::Ref<engine::Label> prompt =
        engine::Label::createWithTTF("Touch or Swipe", Common::standardFontName, 32);
    prompt->setPosition(getContentSize().width * 0.5f, 200);
    prompt->setTextColor({255, 255, 255, 255});
    // White on the first world's light greens: a dark rim keeps it readable.
    prompt->setOutline({28, 70, 36, 255}, 3);
    prompt->setOpacity(0);
    addChild(prompt, 8);
    touchOrSwipeLabel = prompt.get();

    GameManager* gm = GameManager::getInstance();
    gm->setGameData();

    engine::Ref<Player> hero = Player::create();
    if (!hero) {
        return false; // a field without its player cannot be played
    }
    hero->setAnchorPoint({0.5f, 0.5f});
    hero->setPosition(Common::playerInitialPosition);
    objectLayer->addChild(hero, 5);
    player = hero.get();
    // Over the player too, so a ring is not lost under the ball it is about to bite.
    objectLayer->addChild(DangerCue::create(), 6);

    engine::Ref<TouchPanel> panel = TouchPanel::create();
    panel->setPosition(0, 0);
    panel->directionCallback = [this](float angle) { player->moveWithTouchPanel(angle); };
    panel->firstTouchCallback = [this] { startGame(); };
    // The owner's hook is looked up at each touch, so it may be installed after init(). The player
    // stops on release whether or not there is a hook.
    panel->showCallback = [this](bool shown, engine::Vec2 touch) {
        if (moveBaseTouchCircleCallback) {
            moveBaseTouchCircleCallback(shown, touch);
        }
        if (!shown) {
            player->stop();
        }
    };
    panel->moveCallback = [this](engine::Vec2 current, engine::Vec2 start) {
        if (moveCenterTouchCircleCallback) {
            moveCenterTouchCircleCallback(current, start);
        }
    };
    addChild(panel, 10);
    touchPanel = panel.get();

    // This comes after touchPanel is set, because resetting the custom listener also registers the
    // joystick again.
    resetCustomEventLiaster();
    resetContactListner();

    engine::Ref<Deathblow> effect = Deathblow::create();
    effect->setPosition(player->getPosition());
    objectLayer->addChild(effect, 7);
    deathblow = effect.get();

    // Anchored by its lower edge at the field's top, the picture covers what the zoomed world
    // would show above the field. Its z-order 3 is over the object layer (1) and under the prompt
    // (8).
    if (engine::Ref<engine::Sprite> black = engine::Sprite::create("Black_Background.png")) {
        black->setAnchorPoint({0.5f, 0});
        black->setPosition(320, Common::gameScreenHeight);
        addChild(black, 3);
    }

    engine::Ref<engine::Node> combo = engine::Node::create();
    combo->setPosition(Common::comboBasePoint);
    combo->setAnchorPoint({0.5f, 0.5f});
    combo->setContentSize({200, 100});
    addChild(combo, 11);
    combo->setVisible(false);
    comboNode = combo.get();
    if (engine::Ref<engine::Sprite> caption = engine::Sprite::create("count_combo.png")) {
        caption->setPosition(100, 0);
        combo->addChild(caption);
    }
    engine::Ref<engine::Label> digits =
        engine::Label::createWithCharMap("count_combo_number.png", 48, 70, '.');
    if (!digits) {
        digits = engine::Label::create(); // a missing digit strip shows no digits, the game goes on
    }
    digits->setPosition(100, 50);
    digits->setAnchorPoint({0.5f, 0.5f});
    combo->addChild(digits);
    comboNumberLabel = digits.get();

    // gameover() fades only this layer; the children fade with it because opacity cascades.
    Common::SetCascadeOpacityEnabled(this, true);
    // This has its own schedule, apart from update(), because pictures need hiding during the
    // intro zoom too, before update() is scheduled.
    schedule([this](float) { hideCoveredBackgroundImages(); }, "hideCoveredBackgroundImages");
    return true;
}

void MainGameLayer::startScaleDownAnimation(float seconds) {
    NativeCodeLauncher::getInstance()->sendScreenTracking("ゲーム開始");
    GameManager* gm = GameManager::getInstance();
    // Scale 1 and level 0 are the starting values; update() raises them from here as the world
    // zooms out.
    player->setLevelScale(1.0f, 0);
    gm->setMoveSpeedLevel(1.0f, 0);
    gm->setPlayerGrowthLevel(1.0f, 0);
    // The intro enlarges the world, for example from 1/16 to 1. finishIntro() is in the same
    // sequence, so it cannot run before the zoom has ended.
    objectLayer->runAction(
        engine::Sequence::create({engine::EaseInOut::create(engine::ScaleTo::create(seconds, 1.0f), 3.5f),
                                  engine::CallFunc::create([this] { finishIntro(); })}));

    SoundManager* sound = SoundManager::getInstance();
    if (UDManager::getTutorialFlag() > 0) {
        sound->playBGM(SoundManager::StageBGM, true);
    } else {
        sound->stopBGM();
        sound->PlaySE(SoundManager::FirstPlaySE, SEType::Normal, true);
        runAction(engine::Sequence::create({engine::DelayTime::create(6.0), engine::CallFunc::create([] {
                                                SoundManager::getInstance()->playBGM(SoundManager::StageBGM,
                                                                                     true);
                                            })}));
    }
}

void MainGameLayer::finishIntro() {
    // This must precede scheduleUpdate(): with the small starting scale still as target, update()
    // would take the field at scale 1 for one in the middle of a stage-change zoom.
    targetScale = 1.0f;
    if (touchBlocker) {
        touchBlocker->removeFromParent();
        // The pointer does not own the layer, so it is cleared as soon as the parent lets go of
        // it.
        touchBlocker = nullptr;
    }
    touchOrSwipeLabel->runAction(Common::fadeInOutAnimation());
    scheduleUpdate();
    resetCustomEventLiaster();
    resetContactListner();
}

void MainGameLayer::startGame() {
    if (gameStarted) {
        return;
    }
    gameStarted = true;
    if (checkDeathblowButtonCallback) {
        checkDeathblowButtonCallback();
    }
    GameManager::getInstance()->playing = true;
    GameEvents::tell([](GameEvents& e) { e.onGameStarted(); });
    // The prompt's running fade animation would work against the fade-out, so it is stopped first.
    touchOrSwipeLabel->stopAllActions();
    touchOrSwipeLabel->runAction(engine::FadeOut::create(0.25));
    createEnemy();
    SoundManager::getInstance()->playBGM(SoundManager::StageBGM2, true);
}

void MainGameLayer::update(float) {
    GameManager* gm = GameManager::getInstance();
    if (!gm->playing) {
        return;
    }
    const float scale = objectLayer->getScale();
    // True only while a stage change is zooming out, as targetScale is then below the current
    // scale. Values multiplied by inv offset the zoom: at layer scale 0.5, inv is 2.
    if (scale > targetScale) {
        const float inv = 1.0f / scale;
        const int level = GameManager::getSumSkipStageCount() + stageCount;
        player->setLevelScale(inv, level);
        gm->setMoveSpeedLevel(inv, level);
        gm->setPlayerGrowthLevel(inv, level);
        if (lessTimeLabel) {
            const engine::Rect& r = gm->enemyMovableRect;
            lessTimeLabel->setScale(inv);
            lessTimeLabel->setPosition(r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f);
        }
    }
    if (static_cast<double>(gm->remainingTime) <= 11.3) {
        // Makes the label if there is none yet, so it must come before setString(). The seconds
        // are cut, not rounded: 11.3 shows "11" and 0.9 shows "0".
        dispLessTimeLabel();
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(gm->remainingTime));
        lessTimeLabel->setString(text);
    }
    if (gm->remainingTime <= 0) {
        // Clearing the flag first makes time-up happen once, since the next update() returns at
        // the top.
        gm->playing = false;
        GameEvents::tell([](GameEvents& e) { e.onTimeUp(); });
        // stopComboCount() has to be asked first, because it may itself start a bonus text. Game
        // over follows at once only if it started none and no earlier text is still on its way.
        if (!stopComboCount() && runningBonusTexts == 0) {
            gameover();
        }
        return;
    }
    deathblow->setPosition(player->getPosition());
    if (stopTimeVeil) {
        stopTimeVeil->setPosition(player->getPosition());
    }
    if (!gm->stageChanging) {
        // The combo window is counted in frames, not seconds, and stands still during a stage
        // change.
        comboFrames += 1;
    }
    // With a combo count of 0 or 1 there is nothing to end, and the frames simply run on past the
    // limit.
    if (comboFrames >= Common::comboAllowTime && gm->comboCount > 1) {
        stopComboCount();
        player->startLaugh();
    }
    // The conversion includes the object layer's zoom, so the stored point differs from the
    // player's position inside that layer.
    gm->playerWorldPosition = objectLayer->convertToWorldSpace(player->getPosition());
}

void MainGameLayer::gameover() {
    if (gameOverStarted) {
        return;
    }
    gameOverStarted = true;
    // A copy is walked because vanish() may take enemies out of the layer's own list; the copied
    // references also keep the nodes alive during the loop.
    std::vector<engine::Ref<engine::Node>> children = objectLayer->getChildren();
    for (const engine::Ref<engine::Node>& child : children) {
        if (child->getName() == Common::EnemyName) {
            if (auto* enemy = dynamic_cast<Enemy*>(child.get())) {
                enemy->vanish();
            }
        }
    }
    // Without a hook the enemies still vanish, but the layer neither fades nor stops its update.
    if (!gameOverCallback) {
        return;
    }
    if (lessTimeLabel) {
        lessTimeLabel->setVisible(false);
    }
    unscheduleUpdate();
    runAction(engine::FadeOut::create(GameOverFadeSeconds));
    // The hook runs as the three-second fade begins, not when it ends.
    gameOverCallback();
}

// The listener is not restored on entering again; resetCustomEventLiaster() has to install a new
// one.
void MainGameLayer::onExit() {
    if (changeStageListener) {
        engine::SceneController::shared().getEventDispatcher().removeEventListener(changeStageListener);
        changeStageListener = nullptr;
    }
    Layer::onExit();
}

// Counts the object layer's direct children by name, so a vanishing enemy counts until it has left
// the layer.
int MainGameLayer::countEnemies() const {
    int n = 0;
    for (const engine::Ref<engine::Node>& child : objectLayer->getChildren()) {
        n += child->getName() == Common::EnemyName ? 1 : 0;
    }
    return n;
}
