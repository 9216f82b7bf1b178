#pragma once

#include "engine/events/EventListener.h"

#include <functional>

namespace engine {

class PhysicsContact;

/// Hears contacts of the running scene's physics world. Register it with the event dispatcher like any
/// listener (scene-graph priority on a node, or a fixed priority); removing listeners removes it too.
class EventListenerPhysicsContact : public EventListener {
public:
    static constexpr const char* kListenerKey = "__physics_contact";

    static Ref<EventListenerPhysicsContact> create() {
        return createInitialized<EventListenerPhysicsContact>();
    }

    /// Called when two bodies whose categories are in each other's contact-test masks begin to touch.
    /// Returning false rejects the contact: no collision response for as long as they keep touching.
    /// Runs inside the world's step: changes to bodies are applied right after it.
    std::function<bool(PhysicsContact& contact)> onContactBegin;

protected:
    EventListenerPhysicsContact() : EventListener(kListenerKey) {}
    bool init() { return true; }
};

} // namespace engine
