/*
 * Builds the pause screen once, in init: a dark field, two labels and a touch listener above the
 * scene. The screen does not resume anything itself; it calls the function it was given and leaves
 * its own removal to the owner.
 */
#include "PauseScreen.h"

#include "core/Common.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SceneController.h"
#include "engine/text/Label.h"

namespace hanatama {

bool PauseScreen::init(std::function<void()> onResume) {
    if (!Layer::init()) {
        return false;
    }
    onResume_ = std::move(onResume);
    // The window loop finds and removes the screen by this name.
    setName(kName);
    const engine::Size size = getContentSize();
    // Alpha 170 of 255 lets about a third of the scene's light through.
    addChild(engine::LayerColor::create({0, 0, 0, 170}, size.width, size.height));

    engine::Ref<engine::Label> title =
        engine::Label::createWithTTF("一時停止", Common::standardBoldFontName, 72);
    title->setPosition(size.width / 2, size.height / 2 + 60);
    addChild(title);
    engine::Ref<engine::Label> hint = engine::Label::createWithTTF(
        "P・Esc・クリックで再開", Common::standardFontName, 32, {}, engine::TextHAlignment::Center);
    hint->setPosition(size.width / 2, size.height / 2 - 40);
    addChild(hint);

    engine::Ref<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch here is what brings its end to onTouchEnded.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        // Calling an empty std::function would throw, so a screen made without a callback just
        // ignores the click.
        if (onResume_) {
            onResume_();
        }
    };
    engine::SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

} // namespace hanatama
