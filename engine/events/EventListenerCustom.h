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
        return Ref<EventListenerCustom>::adopt(new EventListenerCustom(eventName, std::move(callback)));
    }
    void invoke(EventCustom* event) const {
        if (callback_) {
            callback_(event);
        }
    }

private:
    EventListenerCustom(const std::string& name, std::function<void(EventCustom*)> cb)
        : EventListener(name), callback_(std::move(cb)) {}
    std::function<void(EventCustom*)> callback_;
};

} // namespace engine
