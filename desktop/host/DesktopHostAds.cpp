// The advertisement placeholders: where and how large a phone shows them, with the network's name.
#include "desktop/host/DesktopHost.h"
#include "desktop/host/OverlayPanels.h"
#include "engine/actions/Actions.h"
#include "engine/scene/SceneController.h"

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
// 250 x 400 / 300, rounded down, which keeps the 300 x 250 shape at a width of 400.
constexpr float kRectangleHeight = 333;
constexpr float kRectangleCentreY = 590;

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
    return rectangle_ != nullptr;
}

void DesktopHost::showRectangle(const std::string& network, bool show) {
    // The old rectangle goes first in every case, so a repeated show replaces it and a hide with
    // nothing shown does nothing.
    if (rectangle_) {
        rectangle_->removeFromParent();
        rectangle_ = nullptr;
    }
    if (!show || !settings_.showAds) {
        return;
    }
    engine::Size screen = visible();
    engine::Rect area{(screen.width - kRectangleWidth) / 2, kRectangleCentreY - kRectangleHeight / 2,
                      kRectangleWidth, kRectangleHeight};
    engine::Ref<engine::Node> ad =
        makeAd(area, fillOf(network), network + " rectangle", "advertisement placeholder 300 x 250");
    overlay_->root()->addChild(ad, kRectangleZ);
    rectangle_ = ad.get();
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
