#pragma once

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/ClippingNode.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "engine/ui/TouchInterceptor.h"

#include <deque>

namespace engine {

enum class ScrollDirection { Horizontal, Vertical };

/// A view of a larger inner container, clipped to the view's box (its content size). The content
/// offset is the container's position in the view: (0, 0) puts the container's bottom-left at the view's;
/// it runs from view size − container size (the far end) up to 0 on each axis.
///
/// A finger scrolls it along its direction once it has moved more than a few points, also when the
/// touch began on a button inside (the button's touch is then cancelled); lifted, the content glides
/// on briefly. With bounce on, the content can be pulled past either end and springs back; with it off
/// the offset never leaves its range. Touches are heard but not swallowed, so the layer under the view
/// still sees them.
class ScrollView : public ClippingNode, public TouchInterceptor {
public:
    /// A view of 200 x 200 with an empty container.
    static Ref<ScrollView> create();
    /// With `container` null, an empty container of the view's size.
    static Ref<ScrollView> create(Size viewSize, Node* container = nullptr);
    bool init() override;

    void setViewSize(Size size) { setContentSize(size); }
    Size getViewSize() const { return getContentSize(); }
    /// The node that scrolls; children added to it scroll with it. Owned by the view.
    Node* getContainer() const { return container_.get(); }
    Node* getInnerContainer() const { return container_.get(); }
    /// Replaces the container (the old one is cleaned up); its anchor becomes its bottom-left, its
    /// position stays the offset.
    void setContainer(Node* container);
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    Vec2 getContentOffset() const;
    /// Moves the content, kept within range, at once or over a short animation; stops a glide. Like an
    /// action, an animation takes its first step in the frame after the call.
    void setContentOffset(Vec2 offset, bool animated = false);
    /// Moves the content within range over a time, straight and at an even speed; the delegate hears
    /// every step. A duration of 0 moves at once.
    void setContentOffsetInDuration(Vec2 offset, float durationSeconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }

    /// A finger holds the view (touch began inside it or on a widget in it).
    bool isDragging() const { return touchId_ >= 0; }
    /// The finger has moved the content.
    bool isTouchMoved() const { return touchMoved_; }
    /// A glide, a spring-back or an animated offset is running.
    bool isScrolling() const { return motion_ != Motion::None; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    void interceptTouch(TouchPhase phase, Widget* sender, Touch* touch) override;
    void update(float dtSeconds) override;
    void onEnter() override;

    /// Points the finger travels along the direction before the view takes the touch as a drag.
    static constexpr float kDragThresholdPoints = 10;

protected:
    ScrollView() = default;
    ~ScrollView() override = default;

private:
    enum class Motion { None, Glide, Animated };
    struct Sample {
        double timeSeconds;
        Vec2 offset;
    };

    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch, Widget* holder);
    void touchEnded();
    Vec2 clamped(Vec2 offset) const;
    /// Moves the container and tells the delegate.
    void moveContainer(Vec2 offset);
    void startAnimation(Vec2 target, double durationSeconds);
    void stopMotion() { motion_ = Motion::None; }
    float along(Vec2 v) const { return direction_ == ScrollDirection::Horizontal ? v.x : v.y; }

    Ref<Node> container_;
    Ref<EventListenerTouchOneByOne> listener_;
    ScrollViewDelegate* delegate_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = true;
    bool touchEnabled_ = true;

    int touchId_ = -1;
    bool touchMoved_ = false;
    Vec2 offsetAtTouch_;
    std::deque<Sample> samples_;
    double clockSeconds_ = 0;

    Motion motion_ = Motion::None;
    Vec2 velocity_; ///< points per second, during a glide
    Vec2 animationFrom_;
    Vec2 animationTo_;
    double animationElapsed_ = 0;
    double animationDuration_ = 0;
    /// The frame a motion started in: like an action, it takes its first step in the next one.
    std::uint64_t motionStartFrame_ = 0;
};

} // namespace engine
