/*
 * Builds a swallowing one-by-one touch listener, registers it with the shared dispatcher and
 * returns it, so the caller has the handle it needs to remove it.
 */
#include "TouchClaim.h"

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/SceneController.h"

namespace hanatama {

engine::Ref<engine::EventListener> claimEveryTouch(int priority, std::function<void(engine::Vec2)> onTap) {
    engine::Ref<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims the touch wherever it lands; `onTap` later gets the point where it ended, which after
    // a slide is not where it began.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [onTap = std::move(onTap)](engine::Touch* touch, engine::Event*) {
        onTap(touch->getLocation());
    };
    engine::SceneController::shared().getEventDispatcher().addEventListenerWithFixedPriority(listener,
                                                                                             priority);
    return listener;
}

} // namespace hanatama
