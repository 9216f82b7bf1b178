/*
 * Turns touches into a start point and a live point, and reports them to the owner through hooks
 * that are skipped when empty. A touch-down stores the start, the first move switches on the
 * per-frame update, and update then sends the angle between the two points until the touch ends or
 * is cancelled. init registers no listener, so resetTouchEvenet has to be called before the panel
 * hears anything.
 */
#include "play/TouchPanel.h"

#include "core/GameManager.h"
#include "engine/scene/SceneController.h"

#include <cmath>

bool TouchPanel::init() {
    return Layer::init();
}

void TouchPanel::resetTouchEvenet() {
    engine::EventDispatcher& dispatcher = engine::SceneController::shared().getEventDispatcher();
    // The old listener goes first; otherwise a second call would leave two listeners reporting the
    // same touch.
    if (touchListener) {
        dispatcher.removeEventListener(touchListener);
    }
    engine::Ref<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    touchListener = listener;
    dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
}

bool TouchPanel::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!GameManager::getInstance()->playing && firstTouchCallback) {
        firstTouchCallback();
    }
    startLocation = touch->getLocation();
    calculateMovePosition(touch);
    setShowTouchPanel(true, touch);
    return true;
}

void TouchPanel::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Updates wait for the first move because currentLocation is (0, 0) until then, and the angle
    // would point at the world origin.
    if (!steering) {
        scheduleUpdate();
        steering = true;
    }
    currentLocation = touch->getLocation();
    calculateMovePosition(touch);
}

void TouchPanel::onTouchEnded(engine::Touch* touch, engine::Event*) {
    setShowTouchPanel(false, touch);
    unscheduleUpdate();
    startLocation = {};
    currentLocation = {};
    steering = false;
}

void TouchPanel::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

void TouchPanel::calculateMovePosition(engine::Touch* touch) {
    if (moveCallback) {
        moveCallback(touch->getLocation(), touch->getStartLocation());
    }
}

void TouchPanel::setShowTouchPanel(bool shown, engine::Touch* touch) {
    if (showCallback) {
        showCallback(shown, touch->getLocation());
    }
}

void TouchPanel::update(float) {
    if (!directionCallback) {
        return;
    }
    // With the start at (100, 100) and the finger at (100, 150) this is atan2(50, 0), about 1.571:
    // straight up.
    directionCallback(std::atan2(currentLocation.y - startLocation.y, currentLocation.x - startLocation.x));
}
