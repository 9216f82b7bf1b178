/*
 * Turns the raw callbacks of a touch listener into handler phases for one held touch. A claim sets
 * touchId_ and pressed_ together; cancelTouch clears pressed_ alone, so the nearest
 * TouchInterceptor above goes on getting phases after the handler has heard Cancelled. Handler and
 * interceptor may change the widget in mid-call, so the touch methods test this state again after
 * such calls. The listener is made in init and joins the dispatcher through registerListener,
 * which setTouchEnabled and onEnter call.
 */
#include "engine/ui/Widget.h"

#include "engine/render/ClippingNode.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/TouchInterceptor.h"

namespace engine {

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchFinished(t, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchFinished(t, true); };
    return true;
}

void Widget::registerListener() {
    // The isRegistered test lets setTouchEnabled and onEnter both come here without adding the
    // listener twice.
    if (touchEnabled_ && listener_ && !listener_->isRegistered()) {
        SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_,
                                                                                              this);
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
        return;
    }
    // Must come before the listener is removed: the end of the touch would no longer arrive, and a
    // touchId_ left at 0 or above makes onTouchBegan refuse later touches.
    abandonTouch();
    if (listener_) {
        SceneController::shared().getEventDispatcher().removeEventListener(listener_.get());
    }
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        abandonTouch();
    }
    onLookChanged();
}

void Widget::setBright(bool bright) {
    if (bright != bright_) {
        bright_ = bright;
        onLookChanged();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up on the way out removed the listener; a widget that comes back is touchable again.
    registerListener();
}

void Widget::onExit() {
    abandonTouch();
    Node::onExit();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    const Size box = getContentSize();
    if (!Rect({0, 0}, box).containsPoint(convertToNodeSpace(worldPoint))) {
        return false;
    }
    // What a scroll view (or any clipper) cuts away cannot be touched either.
    for (const Node* up = getParent(); up; up = up->getParent()) {
        if (auto* clipper = dynamic_cast<const ClippingNode*>(up); clipper && clipper->isClippingEnabled()) {
            if (!clipper->getClippingRect().containsPoint(clipper->convertToNodeSpace(worldPoint))) {
                return false;
            }
        }
    }
    return true;
}

TouchInterceptor* Widget::findInterceptor() const {
    for (Node* up = getParent(); up; up = up->getParent()) {
        if (auto* interceptor = dynamic_cast<TouchInterceptor*>(up)) {
            return interceptor;
        }
    }
    return nullptr;
}

void Widget::send(TouchEventType type) {
    if (TouchHandler handler = handler_) { // a copy: the handler may replace itself
        handler(this, type);
    }
}

void Widget::setHighlighted(bool on) {
    if (on != highlighted_) {
        highlighted_ = on;
        onHighlightChanged();
    }
}

bool Widget::onTouchBegan(Touch* touch) {
    if (touchId_ >= 0 || !touchEnabled_ || !enabled_ || !isVisibleInTree() ||
        !hitTest(touch->getLocation())) {
        return false;
    }
    touchId_ = touch->getId();
    heldTouch_ = Ref<Touch>(touch);
    pressed_ = true;
    touchBegan_ = touchNow_ = touch->getLocation();
    setHighlighted(true);
    send(TouchEventType::Began);
    // The handler may have disabled the widget during Began; abandonTouch then set touchId_ to -1,
    // and the interceptor must not be told of a touch already given up. After a plain cancelTouch
    // the id still matches and the interceptor does get Began.
    if (touchId_ == touch->getId()) {
        if (TouchInterceptor* interceptor = findInterceptor()) {
            interceptor->interceptTouch(TouchPhase::Began, this, touch);
        }
    }
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (touch->getId() != touchId_) {
        return;
    }
    touchNow_ = touch->getLocation();
    if (TouchInterceptor* interceptor = findInterceptor()) {
        interceptor->interceptTouch(TouchPhase::Moved, this, touch); // may cancel the press
    }
    // Moved goes out even when the touch is outside the box; leaving drops the highlight and
    // coming back restores it.
    if (pressed_ && touch->getId() == touchId_) {
        setHighlighted(hitTest(touchNow_));
        send(TouchEventType::Moved);
    }
}

void Widget::onTouchFinished(Touch* touch, bool cancelled) {
    if (touch->getId() != touchId_) {
        return;
    }
    touchNow_ = touch->getLocation();
    if (TouchInterceptor* interceptor = findInterceptor()) {
        interceptor->interceptTouch(cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, this, touch);
    }
    // Read after the interceptor ran, since it may have cancelled the press; the handler has then
    // had its Cancelled and gets nothing more.
    const bool live = pressed_ && touch->getId() == touchId_;
    const bool inside = hitTest(touchNow_);
    // The state is cleared before the handler runs, so a handler that disables or removes the
    // widget finds no touch to abandon and no second Cancelled follows.
    touchId_ = -1;
    heldTouch_.reset();
    pressed_ = false;
    setHighlighted(false);
    if (live) {
        send(!cancelled && inside ? TouchEventType::Ended : TouchEventType::Cancelled);
    }
}

void Widget::cancelTouch() {
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    setHighlighted(false);
    send(TouchEventType::Cancelled);
}

void Widget::abandonTouch() {
    if (touchId_ < 0) {
        return;
    }
    // The local Ref keeps the touch alive for the interceptor call, and the id is dropped first so
    // that a nested abandonTouch returns at once. If the interceptor itself calls cancelTouch, the
    // call below does nothing, so the handler hears Cancelled once.
    Ref<Touch> touch = std::move(heldTouch_);
    touchId_ = -1;
    if (TouchInterceptor* interceptor = findInterceptor()) {
        interceptor->interceptTouch(TouchPhase::Cancelled, this, touch.get());
    }
    cancelTouch();
}

} // namespace engine
