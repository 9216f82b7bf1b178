/*
 * Keeps the list of fingers held down and queues their touches on the scene controller. A tap is a
 * press plus a countdown, which advanceFrame runs down until it calls release. Ids and positions
 * sit in two parallel lists that must change together.
 */
#include "TouchInjector.h"

#include "engine/scene/SceneController.h"

#include <algorithm>

namespace hanatama {

namespace {
// Ids are reused after this many, so a long run never runs out.
constexpr int kIdsPerInjector = 90;
} // namespace

int TouchInjector::press(engine::Vec2 at) {
    const int id = nextId_;
    // Wraps within the injector's own range: starting from 100, id 189 is followed by 100 + 90 %
    // 90 = 100.
    nextId_ = firstId_ + (nextId_ - firstId_ + 1) % kIdsPerInjector;
    engine::SceneController::shared().queueTouch(engine::TouchPhase::Began, id, at);
    downIds_.push_back(id);
    down_.push_back(at);
    return id;
}

void TouchInjector::move(int id, engine::Vec2 to) {
    auto it = std::find(downIds_.begin(), downIds_.end(), id);
    // An id that is not down is ignored, so a late move or a second release does no harm.
    if (it == downIds_.end()) {
        return;
    }
    down_[it - downIds_.begin()] = to;
    engine::SceneController::shared().queueTouch(engine::TouchPhase::Moved, id, to);
}

void TouchInjector::release(int id) {
    auto it = std::find(downIds_.begin(), downIds_.end(), id);
    if (it == downIds_.end()) {
        return;
    }
    const std::size_t index = it - downIds_.begin();
    engine::SceneController::shared().queueTouch(engine::TouchPhase::Ended, id, down_[index]);
    downIds_.erase(it);
    down_.erase(down_.begin() + static_cast<std::ptrdiff_t>(index));
    // Otherwise the old countdown could later lift a new finger that has been given the same id.
    std::erase_if(taps_, [id](const PendingRelease& t) { return t.id == id; });
}

void TouchInjector::tap(engine::Vec2 at, int holdFrames) {
    // At least one frame, so press and release never fall together.
    taps_.push_back({press(at), std::max(1, holdFrames)});
}

void TouchInjector::releaseAll() {
    while (!downIds_.empty()) {
        release(downIds_.front());
    }
}

void TouchInjector::advanceFrame() {
    // Collected first, because release() erases from taps_ and would upset the loop above.
    std::vector<int> due;
    for (PendingRelease& t : taps_) {
        if (--t.framesLeft <= 0) {
            due.push_back(t.id);
        }
    }
    for (int id : due) {
        release(id);
    }
}

} // namespace hanatama
