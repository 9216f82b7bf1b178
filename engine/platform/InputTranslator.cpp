/*
 * Turns SDL events into touches on the scene controller and background or foreground calls on the
 * application. Positions pass through toDesign, which relies on the last setGeometry call, so
 * geometry must be set again whenever the window or viewport changes. The mouse and the fingers
 * each keep their own record of what is down, so a touch that began can later be moved, ended or
 * cancelled under the same id. Going to the background cancels those touches first, then notifies
 * the application once and commits the store.
 */
#include "engine/platform/InputTranslator.h"

#include "engine/io/KeyValueStore.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneController.h"

namespace engine {

void InputTranslator::setGeometry(Size windowSize, Size outputPixels, const SDL_Rect& viewport,
                                  float designWidth) {
    window_ = windowSize;
    output_ = outputPixels;
    viewport_ = viewport;
    designWidth_ = designWidth;
}

// With a 480 x 852 window, a 960 x 1704 output filled by the viewport and a design width of 640, a
// pixel is 2/3 of a point, so window position (240, 0) becomes (320, 1136), the middle of the top
// edge.
Vec2 InputTranslator::toDesign(float windowX, float windowY) const {
    // Window units to output pixels (HiDPI), then into the viewport (letterbox), then to points, y up.
    const float px = windowX * (window_.width > 0 ? output_.width / window_.width : 1);
    const float py = windowY * (window_.height > 0 ? output_.height / window_.height : 1);
    // One scale serves both axes, taken from the width alone. Positions on the black bars are not
    // clamped and come out negative or beyond the visible size.
    const float pointsPerPixel = viewport_.w > 0 ? designWidth_ / static_cast<float>(viewport_.w) : 1;
    const float x = (px - static_cast<float>(viewport_.x)) * pointsPerPixel;
    const float yDown = (py - static_cast<float>(viewport_.y)) * pointsPerPixel;
    return {x, static_cast<float>(viewport_.h) * pointsPerPixel - yDown};
}

bool InputTranslator::handle(const SDL_Event& e, SceneController& controller, Application* app) {
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground(controller, app);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            enterForeground(app);
            break;
        default:
            break;
        }
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        enterBackground(controller, app);
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground(app);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // A left press while one is already held is dropped, so a Began is not repeated before its
        // Ended or Cancelled.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) {
            return true; // fingers arrive as finger events of their own
        }
        mouseDown_ = true;
        mouseAt_ = toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        controller.queueTouch(TouchPhase::Began, kMouseTouchId, mouseAt_);
        return true;
    case SDL_MOUSEMOTION:
        // Hovering without a held button is not a touch.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
            return true;
        }
        mouseAt_ = toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        controller.queueTouch(TouchPhase::Moved, kMouseTouchId, mouseAt_);
        return true;
    case SDL_MOUSEBUTTONUP:
        // After cancelAll has cleared mouseDown_, the real release ends up here and queues no
        // second ending.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) {
            return true;
        }
        mouseDown_ = false;
        mouseAt_ = toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        controller.queueTouch(TouchPhase::Ended, kMouseTouchId, mouseAt_);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            return true; // the mouse, already handled as the mouse
        }
        // Finger positions are 0..1 of the window.
        const Vec2 at = toDesign(e.tfinger.x * window_.width, e.tfinger.y * window_.height);
        auto it = fingers_.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            // A finger already tracked keeps its id; a repeated down event is ignored.
            if (it != fingers_.end()) {
                return true;
            }
            // Ids count up and are not reused: a finger that lifts and returns as the first touch
            // again gets 2, not 1.
            const int id = nextFingerId_++;
            fingers_[e.tfinger.fingerId] = {id, at};
            controller.queueTouch(TouchPhase::Began, id, at);
        } else if (it != fingers_.end()) {
            const int id = it->second.first;
            if (e.type == SDL_FINGERMOTION) {
                // Remembered so that cancelAll can report the last known position.
                it->second.second = at;
                controller.queueTouch(TouchPhase::Moved, id, at);
            } else {
                // The id was copied out above because erasing invalidates the iterator.
                fingers_.erase(it);
                controller.queueTouch(TouchPhase::Ended, id, at);
            }
        }
        return true;
    }
    default:
        return true;
    }
}

void InputTranslator::cancelAll(SceneController& controller) {
    if (mouseDown_) {
        mouseDown_ = false;
        controller.queueTouch(TouchPhase::Cancelled, kMouseTouchId, mouseAt_);
    }
    for (const auto& [finger, touch] : fingers_) {
        controller.queueTouch(TouchPhase::Cancelled, touch.first, touch.second);
    }
    // Once forgotten, later motion or up events from these fingers find no entry and are ignored.
    fingers_.clear();
}

void InputTranslator::enterBackground(SceneController& controller, Application* app) {
    // A press held while the window goes away would never see its release.
    cancelAll(controller);
    // Losing focus and then being minimised sends two events for one change; only the first gets
    // past this check.
    if (background_) {
        return;
    }
    background_ = true;
    if (app) {
        app->onEnterBackground();
    }
    // A phone may end a program in the background without a word: what it saved must be on disk.
    // A failed commit has reported itself and keeps the writes for the next frame.
    static_cast<void>(KeyValueStore::shared().commit());
}

void InputTranslator::enterForeground(Application* app) {
    // Gaining focus when the window first appears follows no background step, so the application
    // is not told.
    if (!background_) {
        return;
    }
    background_ = false;
    if (app) {
        app->onEnterForeground();
    }
}

} // namespace engine
