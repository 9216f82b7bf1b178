/*
 * Decides, once per frame, which touches a player would make next. beforeFrame advances the
 * fingers first, then either plays (steering plus attack taps) or, outside play, works through
 * whatever menu is shown, one tap at a time with a pause after it. What to do is read from the
 * scene graph by node name and from the game's shared state; the members kept between frames
 * remember waits, visits and the current chase.
 */
#include "Autopilot.h"

#include "SceneLookup.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Button.h"
#include "play/MainGameScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace hanatama {

namespace {

using SceneLookup::findShown;
using SceneLookup::isPressable;
using SceneLookup::pressable;

// Seconds into a game at which each attack is used, once its button takes touches.
constexpr std::uint64_t kNoseAtFrame = 5 * 60;
constexpr std::uint64_t kSmallLightAtFrame = 12 * 60;
constexpr std::uint64_t kStopTimeAtFrame = 18 * 60;
// A first touch swallowed by the intro is tried again this often.
constexpr int kStartRetryFrames = 30;
constexpr int kBookViewFrames = 90;
// A dialog page takes touches once it has faded in: tapping about once a second turns each page then.
constexpr int kDialogTapFrames = 60;
// Ends a shop visit even when the points would still buy more.
constexpr int kMaxBuysPerVisit = 8;
// A video that never answers: the offer is left through its back button.
constexpr int kOfferPatienceFrames = 900;
// The play field on the screen.
constexpr float kFieldWidth = 640;
constexpr float kFieldHeight = 900;
// Larger creatures nearer than this (between the edges) are fled from, the more the nearer.
constexpr float kThreatPoints = 160;
// Every 40 frames of play the player must have moved at least 8 points, or its target is ignored
// for 180 frames.
constexpr std::uint64_t kStuckCheckFrames = 40;
constexpr float kStuckPoints = 8;
constexpr std::uint64_t kIgnoreFrames = 180;

// Walks the tree depth first, skipping a hidden node with all below it; the first Player found is
// kept.
void collect(engine::Node* node, std::vector<engine::Node*>& enemies, engine::Node*& player) {
    if (!node->isVisible()) {
        return;
    }
    if (node->getName() == Common::EnemyName) {
        enemies.push_back(node);
    } else if (!player && SceneLookup::className(node) == "Player") {
        player = node;
    }
    for (const engine::Ref<engine::Node>& child : node->getChildren()) {
        collect(child.get(), enemies, player);
    }
}

engine::Vec2 anchorInWorld(const engine::Node* node) {
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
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

// The order of the checks is the priority when several are shown. True means that a menu is up,
// even when nothing was tapped this frame, which keeps beforeFrame from touching the field behind
// it.
bool Autopilot::handleMenus() {
    if (engine::Node* dialog = findShown("DialogFrame")) {
        tapNode(dialog, kDialogTapFrames);
        return true;
    }
    if (engine::Node* offer = findShown("MovieAdButton")) {
        // While the watch button takes no touches, frames are counted, and past 900 the back
        // button is tapped instead. The count starts over once the offer is gone.
        if (engine::Button* watch = pressable("MovieAdButton")) {
            tapNode(watch, 30);
        } else if (++offerFrames_ > kOfferPatienceFrames) {
            if (engine::Button* back =
                    pressable("BackButton", SceneLookup::screenHolding(offer, "BackButton"))) {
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
    if (engine::Node* upgrade = findShown("BodySizeButton")) {
        return handleShop(upgrade);
    }
    if (engine::Node* book = findShown("GaugeBack")) {
        return handlePictureBook(book);
    }
    if (findShown("Retry")) {
        return handleResult();
    }
    return false;
}

// Takes one button at a time: a present whenever one can be pressed, the shop once, the picture
// book once, then retry.
bool Autopilot::handleResult() {
    if (Common::BreakBlockCount > 0) {
        return true; // the count-up runs
    }
    if (engine::Button* present = pressable("Present")) {
        tapNode(present, 40);
    } else if (engine::Button* shop = pressable("Shop"); shop && !shopVisited_) {
        shopVisited_ = true;
        shopBuys_ = 0;
        tapNode(shop, 40);
    } else if (engine::Button* book = pressable("Library"); book && !bookVisited_) {
        bookVisited_ = true;
        bookFrames_ = 0;
        tapNode(book, 40);
    } else if (engine::Button* retry = pressable("Retry")) {
        tapNode(retry, 90);
        retryReleaseIn_ = 2;
        // Cleared with the retry, so that the next result screen visits the shop and the book
        // again.
        shopVisited_ = false;
        bookVisited_ = false;
    }
    return true;
}

bool Autopilot::handleShop(engine::Node* firstUpgrade) {
    // The offer, the shop and the book all name their button BackButton, so the search is limited
    // to this screen.
    engine::Node* shop = SceneLookup::screenHolding(firstUpgrade, "BackButton");
    struct Upgrade {
        const char* button;
        double cost;
    };
    const Upgrade upgrades[] = {{"BodySizeButton", Common::getBodySizeCost()},
                                {"MoveSpeedFrameButton", Common::getMoveSpeedCost()},
                                {"GrowSpeedButton", Common::getGrowSpeedCost()},
                                {"SpecialAttackButton", Common::getSpecialAttackCost()}};
    const double points = UDManager::getPoint();
    engine::Button* cheapest = nullptr;
    double cheapestCost = std::numeric_limits<double>::infinity();
    for (const Upgrade& u : upgrades) {
        engine::Button* button = pressable(u.button, shop);
        // With 500 points and costs of 300, 200 and 600, the 200 one is chosen; on equal costs the
        // earlier row stays.
        if (button && u.cost <= points && u.cost < cheapestCost) {
            cheapest = button;
            cheapestCost = u.cost;
        }
    }
    if (cheapest && shopBuys_ < kMaxBuysPerVisit) {
        ++shopBuys_;
        tapNode(cheapest, 20);
    } else if (engine::Button* back = pressable("BackButton", shop)) {
        tapNode(back, 40);
    }
    return true;
}

// Leaves the book open until the 90th call, then taps back; handleResult zeroes the count when it
// opens the book.
bool Autopilot::handlePictureBook(engine::Node* book) {
    if (++bookFrames_ < kBookViewFrames) {
        return true;
    }
    if (engine::Button* back = pressable("BackButton", SceneLookup::screenHolding(book, "BackButton"))) {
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
    steering_.steer(steeringDirection());
    MainGameScene* main = SceneLookup::mainGameScene();
    if (!main) {
        return;
    }
    const std::pair<engine::Button*, std::uint64_t> attacks[] = {
        {main->getNoseButton(), kNoseAtFrame},
        {main->getSmallLightButton(), kSmallLightAtFrame},
        {main->getStopTimeButton(), kStopTimeAtFrame}};
    for (auto [button, atFrame] : attacks) {
        // From its frame on, an attack is tapped whenever its button can be pressed, but not while
        // another tap is pending.
        if (playFrames_ >= atFrame && !fingers_.hasPendingTaps() && isPressable(button)) {
            fingers_.tap(SceneLookup::worldCentre(button));
        }
    }
}

// Adds up to three influences: a pull of length 1 towards the nearest edible creature or the
// middle of the field, a push away from each larger creature close by, and a push off the sides.
// The sum is not normalised.
engine::Vec2 Autopilot::steeringDirection() {
    engine::Scene* scene = engine::SceneController::shared().getRunningScene();
    if (!scene) {
        return {};
    }
    std::vector<engine::Node*> enemies;
    engine::Node* player = nullptr;
    collect(scene, enemies, player);
    if (!player) {
        return {1, 0};
    }
    const engine::Vec2 at = anchorInWorld(player);
    const float radius = Common::PlayerBaseRadius * SceneLookup::worldScale(player);

    // A chase that gets nowhere (a meal in a corner the player cannot reach) is given up for a while.
    if (playFrames_ == 1) {
        target_.reset();
        ignored_.clear();
    }
    if (playFrames_ % kStuckCheckFrames == 0) {
        // Judges the target chosen on the previous frame, before a new one is picked. One given up
        // at frame 80 is skipped up to frame 259.
        if (target_ && std::hypot(at.x - checkedAt_.x, at.y - checkedAt_.y) < kStuckPoints) {
            ignored_.push_back({target_, playFrames_ + kIgnoreFrames});
        }
        checkedAt_ = at;
    }
    std::erase_if(ignored_, [&](const Ignored& i) { return i.until <= playFrames_; });

    engine::Vec2 away{0, 0};
    engine::Node* nearest = nullptr;
    float nearestGap = std::numeric_limits<float>::infinity();
    engine::Vec2 nearestAt;
    for (engine::Node* enemy : enemies) {
        const engine::Vec2 there = anchorInWorld(enemy);
        // Creatures whose anchor is off the field neither attract nor repel.
        if (there.x < 0 || there.x > kFieldWidth || there.y < 0 || there.y > kFieldHeight) {
            continue;
        }
        const float enemyRadius = Common::EnemyBaseRadius * 0.9f * SceneLookup::worldScale(enemy);
        const engine::Vec2 d = there - at;
        // At least 1, because the direction is divided by it below.
        const float distance = std::max(1.0f, std::hypot(d.x, d.y));
        const float gap = std::max(1.0f, distance - radius - enemyRadius);
        // With a player radius of 100, a creature of up to 95 after the 0.9 factor counts as food,
        // which is about 105 at full size; a larger one is a threat.
        if (enemyRadius <= radius * 0.95f) {
            const bool skip = std::any_of(ignored_.begin(), ignored_.end(),
                                          [&](const Ignored& i) { return i.node.get() == enemy; });
            if (!skip && gap < nearestGap) {
                nearest = enemy;
                nearestGap = gap;
                nearestAt = there;
            }
        } else if (gap < kThreatPoints) {
            // A gap of 80 gives weight 1, as strong as the pull towards the goal; a gap of 40
            // gives 1.5 and outweighs it.
            const float w = (kThreatPoints - gap) / kThreatPoints * 2;
            away = away - engine::Vec2{d.x / distance * w, d.y / distance * w};
        }
    }
    // Null when nothing is edible, so the next stuck check has nothing to ignore.
    target_ = engine::Ref<engine::Node>(nearest);
    // Nothing to eat in sight: the middle of the field, where new creatures come by.
    const engine::Vec2 goal = nearest ? nearestAt : engine::Vec2{kFieldWidth / 2, kFieldHeight / 2};
    const engine::Vec2 d = goal - at;
    const float distance = std::max(1.0f, std::hypot(d.x, d.y));
    engine::Vec2 direction{d.x / distance + away.x, d.y / distance + away.y};
    // Fleeing into a side traps: push back from within 60 points of one.
    auto push = [](float toEdge) { return toEdge < 60 ? (60 - toEdge) / 60 : 0.0f; };
    // Measured from the player's rim, not its centre: 30 points from the left side adds 0.5 to x,
    // 60 or more adds nothing.
    direction.x += push(at.x - radius) - push(kFieldWidth - radius - at.x);
    direction.y += push(at.y - radius) - push(kFieldHeight - radius - at.y);
    return direction;
}

} // namespace hanatama
