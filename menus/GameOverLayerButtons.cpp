/*
 * Connects the result screen's buttons to their handlers and runs the transitions they start. A
 * single helper gives every button the same tap behaviour, and attachButtonHandlers hands it one
 * action each. Retry, shop and library hide the native rectangle, put up a touch blocker and start
 * a fade as they call the owner's callback; ranking, wall and sharing pass straight to native
 * code. The movie offer is opened as a child layer, and its two callbacks lead back into the point
 * count-up.
 */
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/actions/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "menus/GameOverLayer.h"
#include "menus/MovieAdLayer.h"
#include "native/NativeCodeLauncher.h"
#include "sound/SoundManager.h"

namespace {

constexpr const char* kScreenName = "リザルト";

void track(const char* action) {
    NativeCodeLauncher::getInstance()->sendEventTracking("ボタンタップ", action, 1, kScreenName);
}

/// Tap sound when a touch begins on the button, `action` when it ends on it.
void onTap(engine::Button* button, std::function<void()> action) {
    // A button that was not found is skipped, so attachButtonHandlers can pass all its members
    // without checking them.
    if (!button) {
        return;
    }
    button->addTouchEventListener([action = std::move(action)](engine::Widget*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Began) {
            SoundManager::getInstance()->PlaySE(SoundManager::ButtonTapSE, SEType::Normal, true);
        } else if (type == engine::TouchEventType::Ended) {
            action();
        }
    });
}

} // namespace

void GameOverLayer::attachButtonHandlers() {
    onTap(retryButton, [this] { onRetry(); });
    onTap(shopButton, [this] { onShop(); });
    onTap(libraryButton, [this] { onLibrary(); });
    onTap(rankingButton, [] {
        track("ランキング");
        if (GameManager::getInstance()->rankingEnabled) {
            NativeCodeLauncher::getInstance()->showRanking(
                UDManager::getHighScore(), UDManager::getSavedInt(UDManager::MaxArriveStage),
                UDManager::getSavedInt(UDManager::TotalBreakCount));
        }
    });
    onTap(soundButton, [this] { onSound(); });
    onTap(wallButton, [] {
        track("reziver誘導");
        NativeCodeLauncher::getInstance()->showSelfAdWall();
    });
    onTap(twitterButton, [] {
        track("Twitter");
        NativeCodeLauncher::getInstance()->sendTwitter();
    });
    onTap(presentButton, [this] { openMovieOffer(); });
}

// The blocker sits on the layer itself and is never taken off by hand: it leaves with the layer
// once layoutRoot has faded for 1.5 seconds. retryCallback runs before that fade starts and must
// leave this layer alive, because layoutRoot is used right after it.
void GameOverLayer::onRetry() {
    track("リトライ");
    NativeCodeLauncher::getInstance()->showRectangle(false);
    SoundManager::getInstance()->PlaySE(SoundManager::GameStartSE, SEType::Normal, true);
    addChild(Common::MakeTransparentLayer(), 10000);
    if (retryCallback) {
        retryCallback();
    }
    layoutRoot->runAction(engine::Sequence::create(
        {engine::FadeOut::create(1.5), engine::CallFunc::create([this] { removeFromParent(); })}));
    // Only a tutorial at step 3 moves on to 4; any other step is left as it is.
    if (UDManager::getTutorialFlag() == 3) {
        UDManager::setDataInt(UDManager::TutorialFlagKey, 4);
    }
}

void GameOverLayer::onShop() {
    NativeCodeLauncher::getInstance()->showRectangle(false);
    if (shopNewBadge) {
        shopNewBadge->setVisible(false);
    }
    // The tutorial step is read when the half-second fade ends, not at the tap. At step 2 the
    // locked buttons are then released and the light on the shop button goes out, while
    // shopCallback below has already run at the start of the fade.
    fadeOutBlocked([this] {
        if (UDManager::getTutorialFlag() == 2) {
            setTutorialButtonsEnabled(true);
            if (shopButton) {
                Common::stopLightEffect(shopButton);
            }
        }
    });
    if (shopCallback) {
        shopCallback();
    }
}

void GameOverLayer::onLibrary() {
    NativeCodeLauncher::getInstance()->showRectangle(false);
    if (pictureNewBadge) {
        pictureNewBadge->setVisible(false);
    }
    fadeOutBlocked(nullptr);
    if (libraryCallback) {
        libraryCallback();
    }
}

void GameOverLayer::onSound() {
    track("サウンド");
    SoundManager::soundOnOffChange(); // the picture follows through the switch's event
    // Read after the switch, so the music follows the new setting and not the one before the tap.
    if (UDManager::getSavedInt(UDManager::PlaySoundKey) != 0) {
        SoundManager::getInstance()->playBGM(SoundManager::ResultBGM, true);
    } else {
        SoundManager::getInstance()->stopBGM();
    }
    UDManager::shareUDManager()->setupItemLevel();
}

// The layer stays in the scene at zero opacity, so it can be shown again. The plain blocker
// pointer holds because the blocker is a child of the layer that runs the action.
void GameOverLayer::fadeOutBlocked(std::function<void()> after) {
    engine::Ref<engine::Layer> blocker = Common::MakeTransparentLayer();
    addChild(blocker);
    engine::Layer* blockerNode = blocker.get();
    runAction(engine::Sequence::create(
        {engine::FadeOut::create(0.5), engine::CallFunc::create([blockerNode, after = std::move(after)] {
             blockerNode->removeFromParent();
             if (after) {
                 after();
             }
         })}));
}

void GameOverLayer::openMovieOffer() {
    track("動画広告誘導");
    engine::Ref<MovieAdLayer> offer = MovieAdLayer::create();
    if (!offer) {
        return;
    }
    // Must come before the offer can be ended: it also stores the reward that is paid out on
    // closing.
    offer->setGetPoint(gameScore);
    offer->setAnchorPoint({0, 0});
    offer->setOpacity(0);
    offer->runAction(engine::FadeIn::create(0.25));
    // Exactly one of these two runs when the offer ends: without a reward the ordinary count-up
    // goes on, with one the reward is counted.
    offer->closedCallback = [this] { startPointCounter(); };
    offer->rewardCallback = [this] { continueWithMovieReward(); };
    if (presentButton) {
        presentButton->setPositionX(1000);
        Common::stopLightEffect(presentButton);
    }
    addChild(offer, 2);
}
