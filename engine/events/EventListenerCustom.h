/*
 * Pairs an event name, stored as the listener key, with a function that the dispatcher reaches
 * through invoke(). An empty function is accepted and simply does nothing when the event arrives.
 */
#pragma once

#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

#include <functional>

namespace engine {

/// Hears custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static Ref<EventListenerCustom> create(const std::string& eventName,
                                           std::function<void(EventCustom*)> callback) {
        return createInitialized<EventListenerCustom>(eventName, std::move(callback));
    }
    void invoke(EventCustom* event) const {
        if (callback_) {
            callback_(event);
        }
    }

protected:
    // The key stays empty until init() sets it, which create() completes before anyone can
    // register the listener.
    EventListenerCustom() : EventListener({}) {}
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
        setListenerKey(eventName);
        callback_ = std::move(callback);
        return true;
    }

private:
    std::function<void(EventCustom*)> callback_;
};

} // namespace engine
