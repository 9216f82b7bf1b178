#include "Autopilot.h"

#include "SceneLookup.h"
#include "core/GameManager.h"
#include "core/LayoutNodeNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/MainGameScene.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace hanatama {

namespace {

using SceneLookup::findShown;
using SceneLookup::isPressable;
using SceneLookup::pressable;

// A first touch swallowed by the intro is tried again this often.
constexpr int kStartRetryFrames = 30;
constexpr int kBookViewFrames = 90;
// A dialog page takes touches once it has faded in: tapping about once a second turns each page then.
constexpr int kDialogTapFrames = 60;
// Enough for any purse; only a shop that never stops taking taps meets it.
constexpr int kMaxBuysPerVisit = 60;
// A video that never answers: the offer is left through its back button.
constexpr int kOfferPatienceFrames = 900;

// The shop's level text, "LV.12"; "LV.MAX" and anything unreadable count as out of reach.
int shownLevel(const engine::Button* button) {
    const auto* text = button->getChildByName<engine::Text>(LayoutNodeName::Text_Level);
    constexpr std::string_view prefix = "LV.";
    if (!text || text->getString().compare(0, prefix.size(), prefix) != 0) {
        return INT_MAX;
    }
    char* end = nullptr;
    const long level = std::strtol(text->getString().c_str() + prefix.size(), &end, 10);
    return *end == '\0' && level > 0 ? static_cast<int>(level) : INT_MAX;
}

} // namespace

// The wait counts later frames outside play, giving the screen time to react before the menus are
// read again.
void Autopilot::tapNode(const engine::Node* node, int waitFrames) {
    fingers_.tap(SceneLookup::worldCentre(node));
    waitFrames_ = waitFrames;
}

void Autopilot::beforeFrame() {
    fingers_.advanceFrame();
    // Set to 2 with the retry tap, so the callback runs two calls later; -1 means nothing is
    // pending.
    if (retryReleaseIn_ > 0 && --retryReleaseIn_ == 0) {
        retryReleaseIn_ = -1;
        if (onRetry_) {
            onRetry_();
        }
    }
    // The clock runs: the game is on.
    if (GameManager::getInstance()->playing) {
        idleFrames_ = 0;
        play();
        return;
    }
    // Outside play the frame count starts over for the next game, and the joystick finger must not
    // stay down over a menu.
    playFrames_ = 0;
    steering_.lift();
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (handleMenus()) {
        idleFrames_ = 0;
        return;
    }
    // The field waits for its first touch (or an intro still swallows touches): touch it now and then.
    if (SceneLookup::mainGameScene() && ++idleFrames_ % kStartRetryFrames == 1) {
        // Reached on idle frames 1, 31, 61 and so on; a menu or play restarts the count.
        fingers_.tap(Steering::kAnchor, 3);
    }
}

bool Autopilot::handleMenus() {
    if (engine::Node* dialog = findShown(LayoutNodeName::DialogFrame)) {
        tapNode(dialog, kDialogTapFrames);
        return true;
    }
    if (engine::Node* offer = findShown(LayoutNodeName::MovieAdButton)) {
        if (engine::Button* watch = pressable(LayoutNodeName::MovieAdButton)) {
            tapNode(watch, 30);
        } else if (++offerFrames_ > kOfferPatienceFrames) {
            if (engine::Button* back =
                    pressable(LayoutNodeName::BackButton,
                              SceneLookup::screenHolding(offer, LayoutNodeName::BackButton))) {
                tapNode(back, 30);
            }
        }
        return true;
    }
    offerFrames_ = 0;
    if (MainGameScene* main = SceneLookup::mainGameScene(); main && main->getLoginBonusFrame()) {
        for (const engine::Ref<engine::Node>& child : main->getLoginBonusFrame()->getChildren()) {
            if (auto* button = dynamic_cast<engine::Button*>(child.get()); isPressable(button)) {
                tapNode(button, 40);
                break;
            }
        }
        return true;
    }
    if (engine::Node* upgrade = findShown(LayoutNodeName::BodySizeButton)) {
        return handleShop(upgrade);
    }
    if (engine::Node* book = findShown(LayoutNodeName::GaugeBack)) {
        return handlePictureBook(book);
    }
    if (findShown(LayoutNodeName::Retry)) {
        return handleResult();
    }
    return false;
}

bool Autopilot::handleResult() {
    engine::Button* retry = pressable(LayoutNodeName::Retry);
    engine::Button* shop = pressable(LayoutNodeName::Shop);
    if (!retry && !shop) {
        return true; // the count-up runs: the buttons wake when it ends
    }
    if (engine::Button* present = pressable(LayoutNodeName::Present)) {
        tapNode(present, 40);
    } else if (shop && !shopVisited_) {
        shopVisited_ = true;
        shopBuys_ = 0;
        tapNode(shop, 40);
    } else if (engine::Button* book = pressable(LayoutNodeName::Library); book && !bookVisited_) {
        bookVisited_ = true;
        bookFrames_ = 0;
        tapNode(book, 40);
    } else if (retry) {
        tapNode(retry, 90);
        retryReleaseIn_ = 2;
        shopVisited_ = false;
        bookVisited_ = false;
    }
    return true;
}

bool Autopilot::handleShop(engine::Node* firstUpgrade) {
    engine::Node* shop = SceneLookup::screenHolding(firstUpgrade, LayoutNodeName::BackButton);
    // A button takes a touch only while its price is within the points: of those, the lowest level,
    // so that every upgrade keeps pace with the stages; ties go in the shop's order.
    engine::Button* choice = nullptr;
    int choiceLevel = INT_MAX;
    for (const char* name : {LayoutNodeName::BodySizeButton, LayoutNodeName::MoveSpeedFrameButton,
                             LayoutNodeName::GrowSpeedButton, LayoutNodeName::SpecialAttackButton}) {
        engine::Button* button = pressable(name, shop);
        if (const int level = button ? shownLevel(button) : INT_MAX; level < choiceLevel) {
            choice = button;
            choiceLevel = level;
        }
    }
    if (choice && shopBuys_ < kMaxBuysPerVisit) {
        ++shopBuys_;
        tapNode(choice, 20);
    } else if (engine::Button* back = pressable(LayoutNodeName::BackButton, shop)) {
        tapNode(back, 40);
    }
    return true;
}

bool Autopilot::handlePictureBook(engine::Node* book) {
    if (++bookFrames_ < kBookViewFrames) {
        return true;
    }
    if (engine::Button* back = pressable(LayoutNodeName::BackButton,
                                         SceneLookup::screenHolding(book, LayoutNodeName::BackButton))) {
        tapNode(back, 40);
    }
    return true;
}

void Autopilot::play() {
    ++playFrames_;
    // The tap that started play must be lifted first: a second finger on the joystick would share
    // its start point with the first, and lifting either ends the steering.
    if (!steering_.isSteering() && fingers_.hasPendingTaps()) {
        return;
    }
    if (playFrames_ % kDecisionFrames == 1) {
        const AutopilotView view = AutopilotView::look();
        heading_ = heading(view);
        if (engine::Button* attack = attackThatPays(view)) {
            // One thumb: it leaves the joystick for the button and lands on the joystick again after.
            // A finger left on the field would steer from the field's corner once the tap ends.
            steering_.lift();
            fingers_.tap(SceneLookup::worldCentre(attack));
            return;
        }
    }
    if (!fingers_.hasPendingTaps()) {
        steering_.steer(heading_);
    }
}

} // namespace hanatama
