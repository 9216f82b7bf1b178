/*
 * Scrolls a container node by changing its position, driven by touches, by callers and by
 * update(). Touches arrive either from the view's own listener or, when a widget inside holds
 * them, through interceptTouch(); both feed the same touchMoved() and touchEnded(). Letting go may
 * start a glide or a spring-back, which update() then steps each frame, with motion_ allowing one
 * motion at a time. Every change of offset goes through moveContainer(), which is where the
 * delegate is told.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/SceneController.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// A glide loses speed by e every this many seconds, so it travels its start speed × this far.
constexpr double kGlideTimeConstantSeconds = 0.25;
/// Below this a glide ends; a release slower than this does not glide at all.
constexpr float kMinGlideSpeed = 20;
/// How far past an end a pull goes for each point the finger travels.
constexpr float kPullResistance = 0.5f;
constexpr double kSpringBackSeconds = 0.2;
constexpr double kAnimatedOffsetSeconds = 0.15;
/// Frames of finger movement the release speed is measured over.
constexpr std::size_t kVelocitySamples = 4;
// Lets an animation end on the frame where its summed steps fall short of the duration only by
// rounding.
constexpr double kTimeEpsilon = 1e-6;

// Within the range v is unchanged; beyond it only half the excess counts. With a range of -300 to
// 0, 40 gives 20 and -340 gives -320.
float pulled(float v, float min, float max) {
    if (v > max) {
        return max + (v - max) * kPullResistance;
    }
    if (v < min) {
        return min + (v - min) * kPullResistance;
    }
    return v;
}

std::uint64_t currentFrame() {
    return SceneController::shared().getFrameCount();
}

} // namespace

Ref<ScrollView> ScrollView::create() {
    return createInitialized<ScrollView>();
}

Ref<ScrollView> ScrollView::create(Size viewSize, Node* container) {
    Ref<ScrollView> view = create();
    view->setViewSize(viewSize);
    if (container) {
        view->setContainer(container);
    } else {
        view->setInnerContainerSize(viewSize);
    }
    return view;
}

bool ScrollView::init() {
    if (!ClippingNode::init()) {
        return false;
    }
    setContentSize({200, 200});
    // The container has to exist before its size is set, as setInnerContainerSize() uses it
    // without a null check.
    setContainer(Node::create());
    setInnerContainerSize({200, 200});
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        if (t->getId() == touchId_) {
            touchMoved(t, nullptr);
        }
    };
    // A cancelled touch ends like a lifted one, so it too can lead to a glide or a spring-back.
    auto finished = [this](Touch* t, Event*) {
        if (t->getId() == touchId_) {
            touchEnded();
        }
    };
    listener_->onTouchEnded = finished;
    listener_->onTouchCancelled = finished;
    SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    scheduleUpdate();
    return true;
}

void ScrollView::onEnter() {
    ClippingNode::onEnter();
    // A clean-up on the way out dropped the listener and the update; a view that comes back works again.
    if (touchEnabled_ && !listener_->isRegistered()) {
        SceneController::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_,
                                                                                              this);
    }
    scheduleUpdate();
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    EventDispatcher& events = SceneController::shared().getEventDispatcher();
    if (enabled) {
        events.addEventListenerWithSceneGraphPriority(listener_, this);
    } else {
        events.removeEventListener(listener_.get());
        // With the listener gone, the end of a held touch would not be heard here. A stale id
        // would make touchBegan() refuse every later touch.
        touchId_ = -1;
        touchMoved_ = false;
    }
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_.get()) {
        return;
    }
    // Holds a reference across the removal, since the old parent may own the last one.
    Ref<Node> keep(container);
    if (container->getParent()) {
        container->removeFromParent(false); // moves here with its actions
    }
    if (container_) {
        container_->removeFromParent(true);
    }
    container_ = keep;
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    addChild(container_);
}

void ScrollView::setInnerContainerSize(Size size) {
    container_->setContentSize(size);
}

Size ScrollView::getInnerContainerSize() const {
    return container_->getContentSize();
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// A view 200 wide over a container 500 wide gives -300. A container smaller than the view would
// give a positive number, so the cap at 0 pins it in place and keeps the lower bound from passing
// the upper one, as std::clamp requires.
Vec2 ScrollView::minContainerOffset() const {
    const Size view = getViewSize();
    const Size inner = getInnerContainerSize();
    return {std::min(0.0f, view.width - inner.width * container_->getScaleX()),
            std::min(0.0f, view.height - inner.height * container_->getScaleY())};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::moveContainer(Vec2 offset) {
    if (offset == container_->getPosition()) {
        return;
    }
    container_->setPosition(offset);
    // Called after the position is set, so the delegate reads the new offset.
    if (delegate_) {
        delegate_->scrollViewDidScroll(this);
    }
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, static_cast<float>(kAnimatedOffsetSeconds));
        return;
    }
    stopMotion();
    moveContainer(clamped(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float durationSeconds) {
    // Written as a negation so that NaN also takes the immediate path. Passing false there keeps
    // the two setters from calling each other without end.
    if (!(durationSeconds > 0)) {
        setContentOffset(offset, false);
        return;
    }
    startAnimation(clamped(offset), durationSeconds);
}

void ScrollView::startAnimation(Vec2 target, double durationSeconds) {
    motion_ = Motion::Animated;
    animationFrom_ = getContentOffset();
    animationTo_ = target;
    animationElapsed_ = 0;
    animationDuration_ = durationSeconds;
    motionStartFrame_ = currentFrame();
}

bool ScrollView::touchBegan(Touch* touch) {
    // One finger at a time: a touch already claimed, here or by interceptTouch(), makes the view
    // refuse another.
    if (!touchEnabled_ || touchId_ >= 0 || !isVisibleInTree()) {
        return false;
    }
    if (!Rect({0, 0}, getViewSize()).containsPoint(convertToNodeSpace(touch->getLocation()))) {
        return false;
    }
    touchId_ = touch->getId();
    touchMoved_ = false;
    offsetAtTouch_ = getContentOffset();
    samples_.clear();
    // A finger put down catches content that is still moving.
    stopMotion();
    return true;
}

void ScrollView::interceptTouch(TouchPhase phase, Widget* sender, Touch* touch) {
    if (!touchEnabled_ || !touch) {
        return;
    }
    if (phase == TouchPhase::Began) {
        // The widget's own hit test found the touch inside this view.
        if (touchId_ < 0) {
            touchId_ = touch->getId();
            touchMoved_ = false;
            offsetAtTouch_ = getContentOffset();
            samples_.clear();
            stopMotion();
        }
        return;
    }
    if (touch->getId() != touchId_) {
        return;
    }
    if (phase == TouchPhase::Moved) {
        touchMoved(touch, sender);
    } else {
        touchEnded();
    }
}

void ScrollView::touchMoved(Touch* touch, Widget* holder) {
    // This is the whole travel since the touch began, not the last step, in the view's own space,
    // so it stays right when the view is scaled or moved.
    const Vec2 travel =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
    if (!touchMoved_) {
        // Only travel along the scroll direction counts. Once past the threshold the full travel
        // applies: at 12 points the content moves 12, not 2.
        if (std::abs(along(travel)) <= kDragThresholdPoints) {
            return;
        }
        touchMoved_ = true;
        if (holder) {
            holder->cancelTouch(); // the drag is the view's now
        }
    }
    // The target is worked out from the offset at touch time. Starting from the current offset
    // would apply the pull resistance again on each move.
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 offset = getContentOffset();
    if (direction_ == ScrollDirection::Horizontal) {
        const float x = offsetAtTouch_.x + travel.x;
        offset.x = bounce_ ? pulled(x, lo.x, hi.x) : std::clamp(x, lo.x, hi.x);
    } else {
        const float y = offsetAtTouch_.y + travel.y;
        offset.y = bounce_ ? pulled(y, lo.y, hi.y) : std::clamp(y, lo.y, hi.y);
    }
    moveContainer(offset);
}

void ScrollView::touchEnded() {
    const bool moved = touchMoved_;
    touchId_ = -1;
    touchMoved_ = false;
    // A tap that never became a drag leaves the content where it is.
    if (!moved) {
        return;
    }
    Vec2 velocity;
    // Speed is the change in offset over the last few updates: 30 points over 0.05 s gives 600
    // points per second. As update() samples a resting finger too, holding still before lifting
    // brings it down.
    if (samples_.size() >= 2 && samples_.back().timeSeconds > samples_.front().timeSeconds) {
        velocity = (samples_.back().offset - samples_.front().offset) /
                   static_cast<float>(samples_.back().timeSeconds - samples_.front().timeSeconds);
    }
    samples_.clear();
    const Vec2 offset = getContentOffset();
    // Content pulled past an end springs back however fast it was released; a glide starts only
    // within the range.
    if (clamped(offset) != offset) {
        startAnimation(clamped(offset), kSpringBackSeconds);
    } else if (std::abs(along(velocity)) >= kMinGlideSpeed) {
        motion_ = Motion::Glide;
        velocity_ = direction_ == ScrollDirection::Horizontal ? Vec2(velocity.x, 0) : Vec2(0, velocity.y);
        motionStartFrame_ = currentFrame();
    }
}

void ScrollView::update(float dtSeconds) {
    clockSeconds_ += dtSeconds;
    // Sampling comes before the early return below, because no motion is running during a drag.
    if (touchId_ >= 0 && touchMoved_) {
        samples_.push_back({clockSeconds_, getContentOffset()});
        if (samples_.size() > kVelocitySamples) {
            samples_.pop_front();
        }
    }
    if (motion_ == Motion::None || motionStartFrame_ == currentFrame()) {
        return;
    }
    if (motion_ == Motion::Animated) {
        animationElapsed_ += dtSeconds;
        const double t = animationElapsed_ + kTimeEpsilon >= animationDuration_
                             ? 1.0
                             : animationElapsed_ / animationDuration_;
        // Stopped before the move, so that a delegate which starts a new motion from
        // scrollViewDidScroll() does not have it cancelled here.
        if (t >= 1) {
            stopMotion();
        }
        moveContainer(animationFrom_ + (animationTo_ - animationFrom_) * static_cast<float>(t));
        return;
    }
    // Glide.
    Vec2 next = getContentOffset() + velocity_ * dtSeconds;
    // Exponential decay makes the speed independent of frame rate: 600 falls to about 221 after
    // 0.25 s, in however many steps.
    velocity_ = velocity_ * static_cast<float>(std::exp(-dtSeconds / kGlideTimeConstantSeconds));
    const bool slow = std::abs(along(velocity_)) < kMinGlideSpeed;
    if (clamped(next) != next) {
        if (bounce_) {
            // Moves first, because startAnimation() takes the current offset as its starting
            // point.
            moveContainer(next);
            startAnimation(clamped(next), kSpringBackSeconds); // from the next frame on
            return;
        }
        // Without bounce the glide ends exactly at the limit.
        next = clamped(next);
        stopMotion();
    } else if (slow) {
        stopMotion();
    }
    moveContainer(next);
}

} // namespace engine
