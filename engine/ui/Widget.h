#pragma once

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/ui/TouchEventType.h"

#include <functional>

namespace engine {

class TouchInterceptor;

/// Base of the touchable widgets. A widget with touch enabled claims a touch that begins inside its
/// content box (and inside every clipping ancestor) while it is visible and enabled, swallows it by
/// default, and reports it to its handler as TouchEventType phases. One touch at a time.
///
/// Enabled and bright are separate, as the game uses them: a disabled widget takes no touch; a widget
/// that is not bright is drawn dimmed.
class Widget : public Node {
public:
    using TouchHandler = std::function<void(Widget* sender, TouchEventType type)>;

    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Switching off cancels a touch the widget holds.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }

    /// Replaces the handler. The handler may remove the widget or change its state.
    void addTouchEventListener(TouchHandler handler) { handler_ = std::move(handler); }

    /// True while a touch that began here is down and inside the widget.
    bool isHighlighted() const { return highlighted_; }
    /// Inside the content box and inside the clipping rectangle of every clipping ancestor.
    bool hitTest(Vec2 worldPoint) const;
    /// Where the touch held now began and where it is, in world points.
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchNow_; }

    /// Ends the touch this widget holds as Cancelled; its remaining phases still reach the interceptor
    /// above (the scroll view that took it over). Nothing when no touch is held.
    void cancelTouch();

    void onEnter() override;
    void onExit() override;

protected:
    Widget() = default;
    ~Widget() override = default;
    /// The highlight changed: pictures and press effects follow it.
    virtual void onHighlightChanged() {}
    /// The bright state or the enabled state changed.
    virtual void onLookChanged() {}

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchFinished(Touch* touch, bool cancelled);
    void send(TouchEventType type);
    void setHighlighted(bool on);
    TouchInterceptor* findInterceptor() const;
    void registerListener();
    /// Lets go of the held touch: the handler hears Cancelled if the press was live, and the
    /// interceptor hears that the touch is gone.
    void abandonTouch();

    Ref<EventListenerTouchOneByOne> listener_;
    TouchHandler handler_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool swallow_ = true;
    /// The touch claimed, -1 when none; its phases go to the interceptor even after a cancel.
    int touchId_ = -1;
    Ref<Touch> heldTouch_;
    /// The press is live: the handler still hears its phases.
    bool pressed_ = false;
    bool highlighted_ = false;
    Vec2 touchBegan_;
    Vec2 touchNow_;
};

} // namespace engine
