#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/scene/Layer.h"
#include "play/ObjectLayer.h"

#include <functional>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine
class Deathblow;
class Enemy;
class Player;
class TouchPanel;

/// The play field of one game, from the intro zoom and the first touch to game over. Owns the zoomable
/// object layer (background pictures, the player, the enemies, the attack effects), the joystick, the
/// combo counter and the stage-change and contact listeners. It reaches the HUD, the buttons and the
/// result screen only through the hooks its owner installs; each call site skips a hook that is unset.
class MainGameLayer : public engine::Layer {
public:
    /// Tag of the stage-change zoom on the object layer: a second stage change replaces the first zoom.
    static constexpr int StageZoomTag = 20;
    /// The field's fade at game over.
    static constexpr double GameOverFadeSeconds = 3.0;
    /// The combo's "+bonus" texts carry this name.
    static constexpr const char* ComboBonusName = "comboBonus";

    static engine::Ref<MainGameLayer> create() { return engine::createInitialized<MainGameLayer>(); }

    // --- the game ---------------------------------------------------------------------------------------
    /// The intro: the field zooms in to scale 1 over `seconds`, then waits for the first touch.
    void startScaleDownAnimation(float seconds);
    /// The first touch: play starts and the first stage's enemies appear. Once per game: later touches
    /// on the field (after time-up, before the result takes them) start nothing.
    void startGame();
    void update(float dtSeconds) override;
    /// The current stage's enemies, from the pattern rows of its key (stages wrap every 30).
    void createEnemy();
    /// Runs once: the enemies vanish, and with a game-over hook the layer fades out and calls it.
    void gameover();
    /// Replaces this layer's "changeStage" listener and re-registers the joystick.
    void resetCustomEventLiaster();
    /// Replaces this layer's physics contact listener.
    void resetContactListner();
    /// At game over: the field stops hearing touches, contacts and the stage-change event.
    void removeEventListeners();

    // --- stage change and combos ------------------------------------------------------------------------
    /// The world zooms out to half its scale, new background pictures, the old enemies are devalued
    /// and the next stage's enemies appear.
    void chanegeStage();
    /// Background picture i ("BG<i+1>.png") at `scale` in the object layer, centred on the field.
    void addBackgroundImage(int index, float scale);
    void updateComboCount();
    /// Ends the combo; true when a bonus text was started.
    bool stopComboCount();
    /// An enemy bit the player: the penalty sound and a short shake, unless the player is invincible.
    void imposePenalty();
    /// With reduced motion the shake moves the layer but is not drawn: it is drawn where it began.
    engine::AffineTransform getDrawnNodeToParentTransform() const override;
    /// The big remaining-seconds label of the last seconds, made once.
    void dispLessTimeLabel();

    // --- special attacks --------------------------------------------------------------------------------
    void attackSmallLight();
    void attackStopTime();
    void attackNose();

    // --- hooks --------------------------------------------------------------------------------------------
    std::function<void()> checkDeathblowButtonCallback;
    std::function<void()> gameOverCallback;
    std::function<void(int stageCount, float seconds)> advanceProgressBarCallback;
    std::function<void()> startZorpImageAnimationCallback;
    std::function<void()> updateScoreCallback;
    std::function<void(bool shown, engine::Vec2 position)> moveBaseTouchCircleCallback;
    std::function<void(engine::Vec2 current, engine::Vec2 start)> moveCenterTouchCircleCallback;

    // --- state, for the scene and tests ------------------------------------------------------------------
    ObjectLayer* getObjectLayer() const { return objectLayer; }
    Player* getPlayer() const { return player; }
    TouchPanel* getTouchPanel() const { return touchPanel; }
    Deathblow* getDeathblow() const { return deathblow; }
    engine::Label* getTouchOrSwipeLabel() const { return touchOrSwipeLabel; }
    /// Null once the intro has ended.
    engine::Layer* getTouchBlocker() const { return touchBlocker; }
    engine::Label* getLessTimeLabel() const { return lessTimeLabel; }
    engine::Node* getComboNode() const { return comboNode; }
    engine::Label* getComboNumberLabel() const { return comboNumberLabel; }
    engine::Sprite* getStopTimeVeil() const { return stopTimeVeil; }
    float getTargetScale() const { return targetScale; }
    int getStageCount() const { return stageCount; }
    int getComboFrames() const { return comboFrames; }
    int getComboState() const { return comboState; }
    double getPendingComboScore() const { return pendingComboScore; }
    bool isGameOverStarted() const { return gameOverStarted; }
    bool isPenaltyShaking() const { return penaltyShaking; }
    /// Enemies on the field now.
    int countEnemies() const;

    /// The intro's starting scale after a run whose best stage count was `maxStage` (-1: none yet).
    static float introStartScale(int maxStage);

protected:
    MainGameLayer() = default;
    bool init() override;
    /// Takes this layer's "changeStage" listener off the global dispatcher, which would otherwise
    /// outlive the layer (a login-bonus scene never reaches game over).
    void onExit() override;

private:
    void finishIntro();
    /// Hides the background pictures that lie wholly behind an opaque picture covering the field:
    /// twelve nested pictures would otherwise each be drawn over the whole screen every frame.
    void hideCoveredBackgroundImages();
    void installEnemyCallbacks(Enemy* enemy);
    void finishComboBonus();

    bool penaltyShaking = false;
    /// The layer's position when the running shake began.
    engine::Vec2 shakeOrigin;
    bool gameOverStarted = false;
    bool gameStarted = false;
    float targetScale = 1.0f;
    int stageCount = 0;
    int comboFrames = 0;
    double pendingComboScore = 0;
    /// "+bonus" texts still on their way; game over at time-up waits for the last.
    int runningBonusTexts = 0;
    // Children (or deeper descendants) of this layer; non-owning.
    ObjectLayer* objectLayer = nullptr;
    engine::Label* touchOrSwipeLabel = nullptr;
    engine::Layer* touchBlocker = nullptr;
    engine::Label* lessTimeLabel = nullptr;
    TouchPanel* touchPanel = nullptr;
    Player* player = nullptr;
    Deathblow* deathblow = nullptr;
    engine::Ref<engine::EventListenerPhysicsContact> contactListener;
    engine::Ref<engine::EventListenerCustom> changeStageListener;
    engine::Sprite* stopTimeVeil = nullptr;
    engine::Label* comboNumberLabel = nullptr;
    engine::Node* comboNode = nullptr;
    int comboState = 0;
};
