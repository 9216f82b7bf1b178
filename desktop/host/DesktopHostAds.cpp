// The advertisement placeholders: where and how large a phone shows them, with the network's name.
#include "desktop/host/DesktopHost.h"
#include "desktop/host/OverlayPanels.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <algorithm>

namespace {

using overlay_panels::makeFramedBox;
using overlay_panels::makeText;

// Drawing order inside the overlay.
constexpr int kBannerZ = 10;
// Above a banner's 10, so where the two overlap the rectangle covers the banner.
constexpr int kRectangleZ = 20;
// Still below the leaderboard's 40, an alert's 50 and the video's 60. Those views hang from the
// same overlay root, so they cover even a full-screen advertisement.
constexpr int kInterstitialZ = 30;

/// A 320 x 50 banner across the phone's width: the 100 points the status display leaves at the top.
constexpr float kBannerHeight = 100;
/// A 300 x 250 rectangle, in the free band of the result screen between its points bar and its
/// buttons, clear of the present button at the right edge.
constexpr float kRectangleWidth = 400;
constexpr float kRectangleHeight = 333;
constexpr float kRectangleCentreY = 590;
/// Where else it may go: anywhere on the 900-point play field, under the HUD, in steps of this.
constexpr float kFieldTop = 900;
constexpr float kPlacementStep = 10;

const engine::Color4B kText{30, 30, 30, 255};

engine::Size visible() {
    return engine::SceneController::shared().getVisibleSize();
}

// Builds the placeholder without attaching it. The caller adds it to the overlay and keeps only a
// plain pointer for removing it later.
engine::Ref<engine::Node> makeAd(engine::Rect area, engine::Color4B fill, const std::string& title,
                                 const std::string& detail) {
    engine::Ref<engine::LayerColor> box = makeFramedBox(area, fill, {60, 60, 60, 255});
    // The limit of 150 parts the banner, 100 high, from the larger forms: a banner gets text of 28
    // and 16.8, a rectangle 34 and 20.4.
    float size = area.size.height < 150 ? 28 : 34;
    engine::Ref<engine::Label> name = makeText(title, size, kText, area.size.width - 20);
    engine::Ref<engine::Label> about = makeText(detail, size * 0.6f, kText, area.size.width - 20);
    // The two texts stacked about the middle, however many lines each wraps to.
    float nameHeight = name->getContentSize().height;
    float aboutHeight = about->getContentSize().height;
    // With texts 40 and 20 high in a box of 100, top is 80: the name is centred at 60, the detail
    // at 30, and the pair fills 20 to 80.
    float top = area.size.height / 2 + (nameHeight + aboutHeight) / 2;
    name->setPosition(area.size.width / 2, top - nameHeight / 2);
    about->setPosition(area.size.width / 2, top - nameHeight - aboutHeight / 2);
    box->addChild(name);
    box->addChild(about);
    return box;
}

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (engine::Vec2 corner : {engine::Vec2{0, 0}, engine::Vec2{size.width, 0}, engine::Vec2{0, size.height},
                                engine::Vec2{size.width, size.height}}) {
        const engine::Vec2 p = node->convertToWorldSpace(corner);
        minX = first ? p.x : std::min(minX, p.x), maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y), maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

struct Shown {
    const engine::Node* node;
    engine::Rect box;
};

// Buttons and pictures that are shown; a hidden node hides its whole subtree.
void collectShown(const engine::Node* node, std::vector<Shown>& buttons, std::vector<Shown>& pictures) {
    for (const engine::Ref<engine::Node>& child : node->getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        if (dynamic_cast<const engine::Button*>(child.get())) {
            buttons.push_back({child.get(), worldBox(child.get())});
        } else if (dynamic_cast<const engine::Sprite*>(child.get()) ||
                   dynamic_cast<const engine::ImageView*>(child.get())) {
            pictures.push_back({child.get(), worldBox(child.get())});
        }
        collectShown(child.get(), buttons, pictures);
    }
}

bool isUnder(const engine::Node* node, const engine::Node* ancestor) {
    for (; node; node = node->getParent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

/// What the rectangle must leave in view on the screen shown: every button, and the picture each sits
/// on in its own screen (a dialog's frame holding it or laid out beside it), but not a backdrop that
/// fills the screen, nor a picture of another screen below.
std::vector<engine::Rect> rectangleObstacles(engine::Size screen) {
    std::vector<Shown> buttons, pictures;
    if (const engine::Scene* scene = engine::SceneController::shared().getRunningScene()) {
        collectShown(scene, buttons, pictures);
    }
    std::vector<engine::Rect> obstacles;
    for (const Shown& button : buttons) {
        obstacles.push_back(button.box);
    }
    for (const Shown& picture : pictures) {
        const engine::Rect& box = picture.box;
        if (box.size.width >= screen.width * 0.9f && box.size.height >= screen.height * 0.75f) {
            continue;
        }
        const bool panel = std::any_of(buttons.begin(), buttons.end(), [&](const Shown& button) {
            const engine::Vec2 centre =
                button.box.origin + engine::Vec2{button.box.size.width, button.box.size.height} * 0.5f;
            return box.containsPoint(centre) &&
                   (isUnder(button.node, picture.node) || isUnder(picture.node, button.node->getParent()));
        });
        if (panel) {
            obstacles.push_back(box);
        }
    }
    return obstacles;
}

// The comparison is exact: a name other than "AdMob" gets the blue fill.
engine::Color4B fillOf(const std::string& network) {
    return network == "AdMob" ? engine::Color4B{255, 226, 150, 255} : engine::Color4B{170, 220, 255, 255};
}

} // namespace

void DesktopHost::showBanner(const std::string& network) {
    // Recorded before the setting is looked at, so bannerNetwork() gives the last network asked
    // for even when no placeholder is drawn.
    bannerNetwork_ = network;
    if (banner_) {
        banner_->removeFromParent();
        banner_ = nullptr;
    }
    if (!settings_.showAds) {
        return;
    }
    engine::Size screen = visible();
    engine::Ref<engine::Node> ad =
        makeAd({0, screen.height - kBannerHeight, screen.width, kBannerHeight}, fillOf(network),
               network + " banner", "advertisement placeholder 320 x 50");
    overlay_->root()->addChild(ad, kBannerZ);
    // The pointer owns nothing, so it has to be cleared together with each removal of the node.
    banner_ = ad.get();
}

void DesktopHost::prepareRectangle(const std::string& network) {
    // Only the name is kept here; drawing waits for showRectangle(), which takes the network as
    // its own argument.
    rectangleNetwork_ = network;
}

bool DesktopHost::isRectangleShown() const {
    return rectangle_ != nullptr && rectangle_->isVisible();
}

engine::Rect DesktopHost::rectangleArea() const {
    return rectangle_ ? engine::Rect{rectangle_->getPosition(), rectangle_->getContentSize()}
                      : engine::Rect{};
}

void DesktopHost::showRectangle(const std::string& network, bool show) {
    if (rectangle_) {
        rectangle_->removeFromParent();
        rectangle_ = nullptr;
    }
    if (!show || !settings_.showAds) {
        return;
    }
    engine::Ref<engine::Node> ad = makeAd({0, 0, kRectangleWidth, kRectangleHeight}, fillOf(network),
                                          network + " rectangle", "advertisement placeholder 300 x 250");
    overlay_->root()->addChild(ad, kRectangleZ);
    rectangle_ = ad.get();
    placeRectangle();
}

void DesktopHost::placeRectangle() {
    if (!rectangle_) {
        return;
    }
    const engine::Size screen = visible();
    const std::vector<engine::Rect> obstacles = rectangleObstacles(screen);
    const float x = (screen.width - kRectangleWidth) / 2;
    auto freeAt = [&](float centreY) {
        const engine::Rect area{x, centreY - kRectangleHeight / 2, kRectangleWidth, kRectangleHeight};
        return std::none_of(obstacles.begin(), obstacles.end(),
                            [&](const engine::Rect& obstacle) { return area.intersectsRect(obstacle); });
    };
    // The nearest free place to its own, above or below; none while a dialog fills the field.
    const float lowest = kRectangleHeight / 2;
    const float highest = std::min(kFieldTop, screen.height) - kRectangleHeight / 2;
    for (float offset = 0; offset <= highest - lowest; offset += kPlacementStep) {
        for (float centreY : {kRectangleCentreY - offset, kRectangleCentreY + offset}) {
            if (centreY >= lowest && centreY <= highest && freeAt(centreY)) {
                rectangle_->setPosition(x, centreY - kRectangleHeight / 2);
                rectangle_->setVisible(true);
                return;
            }
        }
    }
    rectangle_->setVisible(false);
}

int DesktopHost::interstitialsShown(const std::string& network) const {
    // A lookup that adds no entry: a network that was never asked for counts as 0.
    auto it = interstitialCounts_.find(network);
    return it == interstitialCounts_.end() ? 0 : it->second;
}

void DesktopHost::showInterstitial(const std::string& network) {
    // Counted before the setting is checked, so interstitialsShown() counts requests and rises
    // even with advertisements switched off.
    ++interstitialCounts_[network];
    closeInterstitial();
    if (!settings_.showAds) {
        return;
    }
    engine::Size screen = visible();
    engine::Ref<engine::Node> ad =
        makeAd({0, 0, screen.width, screen.height}, fillOf(network), network + " interstitial",
               "advertisement placeholder, click to close");
    overlay_->root()->addChild(ad, kInterstitialZ);
    interstitial_ = ad.get();
    // The delay runs as an action of the placeholder itself and ends in the same
    // closeInterstitial() that showInterstitial() uses to replace an earlier one.
    ad->runAction(engine::Sequence::create({engine::DelayTime::create(kInterstitialSeconds),
                                            engine::CallFunc::create([this] { closeInterstitial(); })}));
}

void DesktopHost::closeInterstitial() {
    // The check lets showInterstitial() call this without knowing whether one is open.
    if (interstitial_) {
        interstitial_->removeFromParent();
        interstitial_ = nullptr;
    }
}
