/*
 * Builds the dimmed pause screen and turns a touch on it into one of two callbacks. `init` lays
 * out the labels and the button around the middle of the screen, then claims touches through a
 * listener that `onExit` takes out of the dispatcher again.
 */
#include "PauseScreen.h"

#include "MenuButton.h"
#include "TouchClaim.h"
#include "core/Common.h"
#include "desktop/host/OverlayPanels.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"

namespace hanatama {

bool PauseScreen::init(std::function<void()> onResume, std::function<void()> onOptions, bool offerDangerCue) {
    if (!Layer::init()) {
        return false;
    }
    onResume_ = std::move(onResume);
    onOptions_ = std::move(onOptions);
    setName(kName);
    const engine::Size size = getContentSize();
    // Dark enough that a bright dialog under it does not read through the title.
    addChild(engine::LayerColor::create({0, 0, 0, 215}, size.width, size.height));

    engine::Ref<engine::Label> title =
        engine::Label::createWithTTF("一時停止", Common::standardBoldFontName, 72);
    title->setPosition(size.width / 2, size.height / 2 + 60);
    addChild(title);
    engine::Ref<engine::Label> hint = engine::Label::createWithTTF(
        "P・Esc・クリックで再開", Common::standardFontName, 32, {}, engine::TextHAlignment::Center);
    hint->setPosition(size.width / 2, size.height / 2 - 40);
    addChild(hint);
    // Half of the 300 width to the left of the middle centres the button; it spans 170 to 90 below
    // the middle, between the hint at 40 and the offer at 220.
    optionsButton_ = addMenuButton(*this, {{size.width / 2 - 150, size.height / 2 - 170}, {300, 80}},
                                   "オプション (O)", 34);
    if (offerDangerCue) {
        engine::Ref<engine::Label> offer =
            engine::Label::createWithTTF("大きな相手に目印を付けられます", Common::standardFontName, 30, {},
                                         engine::TextHAlignment::Center);
        offer->setPosition(size.width / 2, size.height / 2 - 220);
        addChild(offer);
    }

    listener_ = claimEveryTouch(kTouchPriority, [this](engine::Vec2 point) {
        const bool options = overlay_panels::contains(optionsButton_.get(), point);
        // An empty callback is skipped, since calling an empty `std::function` throws.
        if (const std::function<void()>& chosen = options ? onOptions_ : onResume_) {
            chosen();
        }
    });
    return true;
}

void PauseScreen::onExit() {
    // The listener's callback holds `this`, so it must not stay registered once the screen is
    // gone.
    engine::SceneController::shared().getEventDispatcher().removeEventListener(listener_.get());
    Layer::onExit();
}

} // namespace hanatama
