#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TouchEventType.h"

#include <functional>

namespace engine {
class Button;
class Node;
class Scene;
class Sprite;
} // namespace engine
class GameOverLayer;
class MainGameLayer;
class StatusLayer;

/// The one scene in which a game is played and its result shown: the play field, the HUD, the attack
/// buttons and the joystick picture, then the screens after the game. Retrying replaces the whole
/// scene with a new one.
class MainGameScene : public engine::Layer {
public:
    /// Z-orders of the scene's children; higher is drawn later and is asked first for touches.
    static constexpr int ContainerZ = 0;
    static constexpr int AttackButtonZ = 3;
    static constexpr int GameOverLayerZ = 4;
    static constexpr int ShopLayerZ = 5;
    static constexpr int PictureLayerZ = 6;
    static constexpr int TutorialDialogZ = 7;
    static constexpr int TouchCircleZ = 8;
    static constexpr int StatusLayerZ = 9;
    static constexpr int LoginBonusZ = 10;
    /// Radius of the dot's circle around the joystick's centre, points.
    static constexpr float CenterDotRadius = 35;

    /// A new scene with a physics world holding a new MainGameScene; null when it cannot be built.
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<MainGameScene> create() { return engine::createInitialized<MainGameScene>(); }

    /// Builds the HUD, the buttons (not in the very first game) and the play field, and wires them.
    void onEnter() override;
    /// The login bonus when it is due and there is a last game to base it on, else a game. Once per
    /// scene.
    void onEnterTransitionDidFinish() override;
    /// Next frame: the intro zoom, or first the tutorial dialog on the very first play.
    void gameStart();
    void createLoginBonusDialog();

    // --- special-attack buttons ----------------------------------------------------------------------
    void createButton();
    /// Play has started: each button becomes usable if the special-attack level allows it.
    void checkDeathblowButton();

    // --- joystick picture ------------------------------------------------------------------------------
    void moveBaseTouchCircle(bool shown, engine::Vec2 position);
    void moveCenterTouchCircle(engine::Vec2 current, engine::Vec2 start);

    // --- after the game ----------------------------------------------------------------------------------
    /// The game layer's game over: the records of the game are saved and reported, the field stops
    /// hearing events, and the result follows.
    void gameOver();
    void showGameOverLayer();
    void tranditionToGameOverLayer();
    void transitionToShop();
    void transitionToPicture();
    /// A new game: the running scene is replaced by a new one through a 0.5 s cross-fade.
    static void gameRetry();
    void tranditionToGameRetry();

    /// The first-play tutorial dialog at TutorialDialogZ; `finished` runs when it closes.
    void showTutorialDialog(std::function<void()> finished);

    // --- stand-ins for the screens over the scene (tests of the field); set, each replaces its screen --
    /// Shows the first-play tutorial dialog and calls `finished` when it closes.
    std::function<void(MainGameScene& scene, std::function<void()> finished)> tutorialDialogCallback;
    /// Shows the result layer; its retry reaches gameRetry().
    std::function<void(MainGameScene& scene)> gameOverLayerCallback;
    /// Shows the shop; its back reaches tranditionToGameOverLayer().
    std::function<void(MainGameScene& scene)> shopCallback;
    /// Shows the picture book; its back reaches tranditionToGameOverLayer().
    std::function<void(MainGameScene& scene)> pictureCallback;
    /// The result layer comes back from the shop or the picture book.
    std::function<void(MainGameScene& scene)> backToGameOverLayerCallback;

    StatusLayer* getStatusLayer() const { return statusLayer; }
    MainGameLayer* getGameLayer() const { return gameLayer; }
    engine::Layer* getContainerLayer() const { return containerLayer; }
    /// The result layer once a game is over; it stays (faded out) while the shop or the book is open.
    GameOverLayer* getGameOverLayer() const { return gameOverLayer; }
    engine::Sprite* getBaseCircle() const { return baseCircle; }
    engine::Sprite* getCenterDot() const { return centerDot; }
    engine::Button* getStopTimeButton() const { return stopTimeButton; }
    engine::Button* getSmallLightButton() const { return smallLightButton; }
    engine::Button* getNoseButton() const { return noseButton; }
    /// The login-bonus frame while it is shown, else null.
    engine::Node* getLoginBonusFrame() const { return loginBonusFrame; }

protected:
    MainGameScene() = default;
    bool init() override;

private:
    /// Attack kinds, in the order the buttons are made.
    enum AttackKind { StopTime, SmallLight, Nose };
    engine::Button* makeAttackButton(AttackKind kind);
    void attackButtonTouched(AttackKind kind, engine::Button* button, engine::TouchEventType type);
    /// The shop or the picture book over the result layer (or its stand-in when `hook` is set).
    template <class Menu>
    void openMenuOverResult(const std::function<void(MainGameScene& scene)>& hook, int z);

    // Children; non-owning.
    StatusLayer* statusLayer = nullptr;
    MainGameLayer* gameLayer = nullptr;
    GameOverLayer* gameOverLayer = nullptr;
    engine::Layer* containerLayer = nullptr;
    engine::Sprite* baseCircle = nullptr;
    engine::Sprite* centerDot = nullptr;
    engine::Button* stopTimeButton = nullptr;
    engine::Button* smallLightButton = nullptr;
    engine::Button* noseButton = nullptr;
    engine::Node* loginBonusFrame = nullptr;
    bool entryFinished = false;
};
