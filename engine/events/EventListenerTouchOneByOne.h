#pragma once

#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

#include <functional>
#include <set>

namespace engine {

/// Hears touches one at a time. `onTouchBegan` says whether the listener claims the touch; only a
/// claimer hears its moves, end and cancel. A swallowing claimer hides the touch from every listener
/// below it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* kListenerKey = "__touch_one_by_one";

    static Ref<EventListenerTouchOneByOne> create() {
        return createInitialized<EventListenerTouchOneByOne>();
    }

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(int touchId) const { return claimed_.count(touchId) != 0; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    EventListenerTouchOneByOne() : EventListener(kListenerKey) {}
    bool init() { return true; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::set<int> claimed_;
};

} // namespace engine
