/*
 * Creates the three special-attack buttons and decides when they can be pressed. A table describes
 * each attack, so creation, touch handling and unlocking share the same code. Buttons start
 * disabled, checkDeathblowButton() enables those the player's level allows, and a completed press
 * disables the button until that check runs again.
 */
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchEventType.h"
#include "play/MainGameLayer.h"
#include "play/MainGameScene.h"
#include "sound/SoundManager.h"

namespace {

struct AttackButton {
    // Centre of the button in scene coordinates, in points.
    engine::Vec2 position;
    const char* normalPicture;
    const char* disabledPicture;
    /// The special-attack level from which the button can be used.
    int releaseLevel;
    /// Set while the attack runs; a press meanwhile starts nothing.
    bool GameManager::*activeFlag;
    // Started on the scene's gameLayer when the button is released.
    void (MainGameLayer::*attack)();
};

// The rows must keep the order of AttackKind, because kind is used directly as the index and has
// to be 0 to 2. The table is filled on the first call, so the release levels are read then and
// kept.
const AttackButton& attackButton(int kind) {
    static const AttackButton buttons[] = {
        {{160, 70},
         "deadly1_normal.png",
         "deadly1_disable.png",
         Common::stopTimeReleaseLevel,
         &GameManager::stopTimeActive,
         &MainGameLayer::attackStopTime},
        {{320, 70},
         "deadly2_normal.png",
         "deadly2_disable.png",
         Common::smallLightReleaseLevel,
         &GameManager::smallLightActive,
         &MainGameLayer::attackSmallLight},
        {{480, 70},
         "deadly3_normal.png",
         "deadly3_disable.png",
         0,
         &GameManager::noseExtending,
         &MainGameLayer::attackNose},
    };
    return buttons[kind];
}

} // namespace

void MainGameScene::createButton() {
    stopTimeButton = makeAttackButton(StopTime);
    smallLightButton = makeAttackButton(SmallLight);
    noseButton = makeAttackButton(Nose);
}

// Returns null when the picture cannot be loaded; the other buttons are still made. The scene owns
// the button through addChild(), so the returned pointer is valid while it remains a child.
engine::Button* MainGameScene::makeAttackButton(AttackKind kind) {
    const AttackButton& entry = attackButton(kind);
    engine::Ref<engine::Button> button = engine::Button::create(entry.disabledPicture);
    if (!button) {
        return nullptr;
    }
    button->setPosition(entry.position);
    engine::Button* raw = button.get();
    // Captures the plain pointer: a Ref held by the button's own listener would keep the button
    // alive for good.
    button->addTouchEventListener([this, kind, raw](engine::Widget*, engine::TouchEventType type) {
        attackButtonTouched(kind, raw, type);
    });
    addChild(button, AttackButtonZ);
    button->setTouchEnabled(false);
    return raw;
}

void MainGameScene::attackButtonTouched(AttackKind kind, engine::Button* button,
                                        engine::TouchEventType type) {
    // Touching down only plays the sound; the attack waits for the release, and other touch events
    // do nothing.
    if (type == engine::TouchEventType::Began) {
        SoundManager::getInstance()->PlaySE(SoundManager::SpecialAttackSE, SEType::Normal, true);
        return;
    }
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    const AttackButton& entry = attackButton(kind);
    // gameLayer is set by now: buttons are created untouchable before it, and the field's own
    // callback enables them.
    if (!(GameManager::getInstance()->*entry.activeFlag)) {
        (gameLayer->*entry.attack)();
    }
    // The press uses up the button even when the attack was already running and nothing was
    // started.
    button->setTouchEnabled(false);
    button->loadTextureNormal(entry.disabledPicture);
}

void MainGameScene::checkDeathblowButton() {
    const int level = UDManager::getSpecialAttackLevel();
    const std::pair<engine::Button*, AttackKind> buttons[] = {
        {smallLightButton, SmallLight}, {stopTimeButton, StopTime}, {noseButton, Nose}};
    for (const auto& [button, kind] : buttons) {
        if (!button) {
            continue;
        }
        const AttackButton& entry = attackButton(kind);
        // The nose attack has release level 0, so a player at level 0 can already use it.
        const bool usable = level >= entry.releaseLevel;
        // Works in both directions: it re-enables a button used earlier and disables one whose
        // level is not reached.
        button->setTouchEnabled(usable);
        button->loadTextureNormal(usable ? entry.normalPicture : entry.disabledPicture);
    }
}
