/*
 * Sells four upgrades for saved points and leads the player through the shop's part of the
 * tutorial. init binds the layout's widgets, fades the shop in under a covering layer and then
 * opens the tutorial dialog if the saved flag is 2. A tap on an upgrade goes to purchase, which
 * writes points and level through UDManager; updateStatusButton then reads them back and rebuilds
 * texts and button states, so the layer keeps no copy of either. Back and retry both end in leave,
 * which acts once.
 */
#include "menus/ShopLayer.h"

#include "core/Common.h"
#include "core/LayoutNodeNames.h"
#include "core/UDManager.h"
#include "engine/actions/Actions.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/DialogLayer.h"
#include "native/NativeCodeLauncher.h"
#include "sound/SoundManager.h"

#include <cstdio>

namespace {

constexpr const char* kScreenName = "ショップ";
/// Levels above this are shown as "LV.MAX" and cannot be bought.
constexpr int kLastBuyableLevel = 99998;
/// The shop step of the tutorial asks for both body size and move speed at this level.
constexpr int kTutorialGoalLevel = 3;
constexpr double kTutorialBonusPoints = 200;

// Level and cost are function pointers, so the table can be constant while each call still gives
// the current value. levelKey must be the key that level() reads, or a purchase would not show;
// eventFormat takes one int, the new level.
struct UpgradeInfo {
    const char* frame;
    const char* button;
    const char* levelKey;
    int (*level)();
    double (*cost)();
    const char* eventFormat;
};

// Rows follow the order of the Upgrade enum, because an Upgrade value is used directly as the
// index here and in levelTexts and costTexts.
constexpr UpgradeInfo kUpgrades[ShopLayer::UpgradeCount] = {
    {LayoutNodeName::BodySizeFrame, LayoutNodeName::BodySizeButton, UDManager::BodySizeLevelKey,
     UDManager::getBodySizeLevel, Common::getBodySizeCost, "体の大きさ Lv.%d"},
    {LayoutNodeName::MoveSpeedFrame, LayoutNodeName::MoveSpeedFrameButton, UDManager::MoveSpeedLevelKey,
     UDManager::getMoveSpeedLevel, Common::getMoveSpeedCost, "動くスピードのレベル Lv.%d"},
    {LayoutNodeName::GrowSpeedFrame, LayoutNodeName::GrowSpeedButton, UDManager::GrowSpeedLevelKey,
     UDManager::getGrowSpeedLevel, Common::getGrowSpeedCost, "成長スピードのレベル Lv.%d"},
    {LayoutNodeName::SpecialAttackFrame, LayoutNodeName::SpecialAttackButton,
     UDManager::SpecialAttackLevelKey, UDManager::getSpecialAttackLevel, Common::getSpecialAttackCost,
     "必殺技 Lv.%d"},
};

// Gives null for a null root, a missing name or a node of another type, so a lookup inside a
// missing frame is harmless and callers test only the result.
template <class T> T* find(engine::Node* root, const char* name) {
    return root ? dynamic_cast<T*>(root->findDescendantByName(name)) : nullptr;
}

void setLocked(engine::Button* button, bool locked) {
    if (button) {
        button->setEnabled(!locked);
        button->setBright(!locked);
    }
}

} // namespace

// Returns a reference so that init can store a button through it as well as read one.
// SpecialAttack is handled by the default branch.
engine::Button*& ShopLayer::buttonSlot(Upgrade upgrade) {
    switch (upgrade) {
    case BodySize:
        return bodySizeButton;
    case MoveSpeed:
        return moveSpeedButton;
    case GrowSpeed:
        return growSpeedButton;
    default:
        return specialAttackButton;
    }
}

// The cast only lets the const getter share buttonSlot; the slot is read here and not changed.
engine::Button* ShopLayer::getUpgradeButton(Upgrade upgrade) const {
    return const_cast<ShopLayer*>(this)->buttonSlot(upgrade);
}

// A layout that fails to load does not fail init: the widget pointers stay null, and the code that
// uses them checks for that.
bool ShopLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    NativeCodeLauncher::getInstance()->sendScreenTracking(kScreenName);
    engine::Ref<engine::Node> layout = engine::LayoutLoader::load("ShopLayer.csb");
    if (layout) {
        addChild(layout);
    }
    pointText = find<engine::Text>(layout, LayoutNodeName::Point);
    if (pointText) {
        pointText->setFontName(Common::standardBoldFontName);
    }
    Common::SetCascadeOpacityEnabled(this, true);
    setOpacity(0);

    // Captured by copy in the listeners below, which outlive this local. Upgrade buttons do
    // without it, as purchase plays the sound itself when the touch ends.
    auto tapSound = [](engine::TouchEventType type) {
        if (type == engine::TouchEventType::Began) {
            SoundManager::getInstance()->PlaySE(SoundManager::ButtonTapSE, SEType::Normal, true);
        }
    };
    backButton = find<engine::Button>(layout, LayoutNodeName::BackButton);
    if (backButton) {
        backButton->setPressZoomEnabled(true);
        backButton->addTouchEventListener([this, tapSound](engine::Widget*, engine::TouchEventType type) {
            tapSound(type);
            if (type == engine::TouchEventType::Ended) {
                leave(backCallback);
            }
        });
    }
    twitterButton = find<engine::Button>(layout, LayoutNodeName::Twitter);
    if (twitterButton) {
        twitterButton->addTouchEventListener([tapSound](engine::Widget*, engine::TouchEventType type) {
            tapSound(type);
            if (type == engine::TouchEventType::Ended) {
                NativeCodeLauncher* native = NativeCodeLauncher::getInstance();
                native->sendEventTracking("ボタンタップ", "Twitter", 1, kScreenName);
                native->sendTwitter();
            }
        });
    }
    retryButton = find<engine::Button>(layout, LayoutNodeName::RetryButton);
    if (retryButton) {
        retryButton->setPressZoomEnabled(true);
        retryButton->addTouchEventListener([this, tapSound](engine::Widget*, engine::TouchEventType type) {
            tapSound(type);
            if (type == engine::TouchEventType::Ended) {
                leave(retryCallback);
            }
        });
    }
    for (int i = 0; i < UpgradeCount; ++i) {
        const Upgrade upgrade = static_cast<Upgrade>(i);
        engine::Node* frame = find<engine::Node>(layout, kUpgrades[i].frame);
        engine::Button* button = find<engine::Button>(frame, kUpgrades[i].button);
        buttonSlot(upgrade) = button;
        if (!button) {
            // A missing button leaves its two text slots null, which the refresh skips.
            continue;
        }
        button->addTouchEventListener([this, upgrade](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) {
                purchase(upgrade);
            }
        });
        levelTexts[i] = button->getChildByName<engine::Text>(LayoutNodeName::Text_Level);
        costTexts[i] = button->getChildByName<engine::Text>(LayoutNodeName::Text_Score);
        for (engine::Text* text : {levelTexts[i], costTexts[i]}) {
            if (text) {
                text->setFontName(Common::standardBoldFontName);
            }
        }
    }
    if (engine::Node* reset = find<engine::Node>(layout, LayoutNodeName::ResetButton)) {
        reset->setVisible(false);
    }
    // Runs before the fade so that prices and tutorial locks are already right when the shop
    // becomes visible.
    updateStatusButton();

    // Covers the shop during the half-second fade and is removed before the dialog is added.
    engine::Ref<engine::Layer> blocker = Common::MakeTransparentLayer();
    addChild(blocker);
    engine::Layer* blockerNode = blocker.get();
    runAction(
        engine::Sequence::create({engine::FadeIn::create(0.5), engine::CallFunc::create([this, blockerNode] {
                                      blockerNode->removeFromParent();
                                      if (UDManager::getTutorialFlag() != 2) {
                                          return;
                                      }
                                      engine::Ref<DialogLayer> dialog = DialogLayer::create();
                                      dialog->finishCallback = [this] { finishTutorialDialog(); };
                                      addChild(dialog);
                                  })}));
    return true;
}

// The bonus is saved first, so the refresh below already counts the 200 points when it decides
// which buttons can be used. Passing the flag plus one turns step 2 into step 3, the step whose
// goal check can open the back button.
void ShopLayer::finishTutorialDialog() {
    UDManager::setPoint(UDManager::getPoint() + kTutorialBonusPoints);
    for (engine::Button* button : {bodySizeButton, moveSpeedButton}) {
        if (button) {
            Common::runLightEffect(button);
        }
    }
    // The dialog saves the step after this one as soon as this returns.
    updateStatusButton(UDManager::getTutorialFlag() + 1);
}

// Accepts null, so callers can pass a slot whose button was not found.
void ShopLayer::setButtonEnabled(engine::Button* button, bool on) {
    if (!button) {
        return;
    }
    button->setEnabled(on);
    button->setBright(on);
    const engine::Color3B color = on ? Common::DefaultFontColor : engine::Color3B{255, 255, 255};
    for (const char* name : {LayoutNodeName::Text_Level, LayoutNodeName::Text_Score}) {
        if (engine::Text* text = button->getChildByName<engine::Text>(name)) {
            text->setTextColor({color.r, color.g, color.b, 255});
        }
    }
}

void ShopLayer::updateStatusButton() {
    updateStatusButton(UDManager::getTutorialFlag());
}

// Works in two passes: price and level set every upgrade button first, then the tutorial takes
// some away. In the other order, an affordable upgrade would be enabled again in spite of its
// lock.
void ShopLayer::updateStatusButton(int tutorialStep) {
    for (int i = 0; i < UpgradeCount; ++i) {
        const int level = kUpgrades[i].level();
        const double cost = kUpgrades[i].cost();
        if (levelTexts[i]) {
            char text[24];
            if (level > kLastBuyableLevel) {
                std::snprintf(text, sizeof text, "LV.MAX");
            } else {
                std::snprintf(text, sizeof text, "LV.%d", level);
            }
            levelTexts[i]->setString(text);
        }
        if (costTexts[i]) {
            costTexts[i]->setString(Common::digitOmission(cost, true));
        }
        // At level 99998 one more purchase is possible; it leads to 99999, which shows "LV.MAX"
        // and stays disabled at any price.
        setButtonEnabled(buttonSlot(static_cast<Upgrade>(i)),
                         cost <= UDManager::getPoint() && level <= kLastBuyableLevel);
    }
    // These locks are set again on each refresh up to step 3. Retry is not reopened in this
    // method; only the back button is, by the goal check below.
    if (tutorialStep <= 3) {
        setButtonEnabled(growSpeedButton, false);
        setButtonEnabled(specialAttackButton, false);
        setLocked(backButton, true);
        setLocked(retryButton, true);
    }
    if (tutorialStep == 3) {
        const int bodyLevel = UDManager::getBodySizeLevel();
        const int moveLevel = UDManager::getMoveSpeedLevel();
        // Reaching exactly level 3 disables the button even if more points remain, which leaves
        // them for the other upgrade.
        if (bodyLevel == kTutorialGoalLevel && bodySizeButton) {
            setButtonEnabled(bodySizeButton, false);
            Common::stopLightEffect(bodySizeButton);
        }
        if (moveLevel == kTutorialGoalLevel && moveSpeedButton) {
            setButtonEnabled(moveSpeedButton, false);
            Common::stopLightEffect(moveSpeedButton);
        }
        // Back opens once no purchase towards the goal is left: both at the goal, but also a level past
        // it or a price the points cannot reach, which would otherwise leave the shop without an exit.
        const bool bodyLeft = bodyLevel < kTutorialGoalLevel && bodySizeButton && bodySizeButton->isEnabled();
        // isEnabled reflects the price check above, so this must come after the loop. With body
        // size at 3, move speed at 2 and too few points for the next level, both flags are false
        // and back opens; with enough points, it stays locked.
        const bool moveLeft =
            moveLevel < kTutorialGoalLevel && moveSpeedButton && moveSpeedButton->isEnabled();
        if (!bodyLeft && !moveLeft && backButton) {
            setLocked(backButton, false);
            // Stopping first lets a repeated refresh restart the effect instead of adding a second
            // one.
            Common::stopLightEffect(backButton);
            Common::runLightEffect(backButton);
        }
    }
    if (pointText) {
        pointText->setString(Common::digitOmission(UDManager::getPoint(), true));
    }
}

// Takes the points, saves the level, reports the purchase, then refreshes. It relies on the last
// refresh for affordability, so any new code that changes points or levels while the shop is open
// must call updateStatusButton too.
void ShopLayer::purchase(Upgrade upgrade) {
    SoundManager::getInstance()->PlaySE(SoundManager::ButtonTapSE, SEType::Normal, true);
    const UpgradeInfo& info = kUpgrades[upgrade];
    // Cost and new level are both fixed before anything is saved, so the writes below cannot alter
    // the amount charged or the level reported.
    const double cost = info.cost();
    const int newLevel = info.level() + 1;
    // The button is enabled only while the cost is within the points, so there is no second check.
    UDManager::setPoint(UDManager::getPoint() - cost);
    UDManager::setDataInt(info.levelKey, newLevel);
    // The longest text takes 30 bytes in UTF-8 before " Lv." and a level of at most five digits,
    // so it fits.
    char action[64];
    std::snprintf(action, sizeof action, info.eventFormat, newLevel);
    NativeCodeLauncher::getInstance()->sendEventTracking("強化", action, newLevel, kScreenName);
    updateStatusButton();
}

// The flag is shared by back and retry, so a second tap on either during the fade cannot run
// another callback. An empty callback is skipped, and the shop still fades out.
void ShopLayer::leave(const std::function<void()>& callback) {
    if (leaving) {
        return;
    }
    leaving = true;
    // Added at order 100 to lie above the shop's other children while it fades.
    addChild(Common::MakeTransparentLayer(), 100);
    if (callback) {
        callback();
    }
    // The layer leaves its parent only after the fade, so the callback has already run while the
    // shop was still in the scene.
    runAction(engine::Sequence::create({engine::FadeOut::create(0.5), engine::RemoveSelf::create()}));
}
