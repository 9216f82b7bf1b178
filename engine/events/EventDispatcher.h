#pragma once

#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/Touch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Holds every listener and delivers events to them.
///
/// Order: fixed priorities below 0 (lowest first), then scene-graph listeners with the node drawn on top
/// asked first, then fixed priorities above 0. Listeners of nodes outside the running scene are skipped,
/// and for touches also those of hidden nodes. Each dispatch works on a snapshot: listeners added during it
/// wait for the next event; listeners removed during it are not called again.
///
/// Listener pointers (those handed in, and the one `addCustomEventListener` returns) stay valid while
/// the listener is registered: until it is removed by one of the remove calls below or its node is
/// cleaned up. A listener removed during a dispatch (by itself, too) lives until that dispatch returns.
/// Hold a `Ref` to keep one longer, to register it again later.
class EventDispatcher {
public:
    /// The node drawn last is asked first. The listener goes when the node is cleaned up.
    void addEventListenerWithSceneGraphPriority(Ref<EventListener> listener, Node* node);
    /// Priority 0 is the scene graph's; use any other value.
    void addEventListenerWithFixedPriority(Ref<EventListener> listener, int priority);
    /// A custom listener at fixed priority 1; the pointer removes exactly this one.
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(std::string_view name);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();

    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    void dispatchTouch(TouchPhase phase, Touch* touch);

    /// The enabled listeners of a key in dispatch order, for modules that deliver their own kind of
    /// event (physics contacts). `root` is the running scene; listeners outside it are left out, and so
    /// are listeners of hidden nodes when `skipHidden` is set (touches: what cannot be seen is not hit).
    std::vector<Ref<EventListener>> listenersInDispatchOrder(std::string_view key, Node* root,
                                                             bool skipHidden = false) const;
    std::size_t size() const { return listeners_.size(); }

    /// The running scene's root, which decides draw order and reachability.
    void setSceneRoot(Node* root) { sceneRoot_ = root; }

private:
    void add(Ref<EventListener> listener);
    void deliverTouch(TouchPhase phase, Touch* touch);
    template <class Predicate> void removeWhere(Predicate matches);
    std::vector<Ref<EventListener>> listeners_;
    /// How many listeners each node has, so cleaning up a node without any costs nothing.
    std::unordered_map<const Node*, std::size_t> listenersOfNode_;
    std::uint64_t nextSerial_ = 0;
    Node* sceneRoot_ = nullptr;
};

} // namespace engine
