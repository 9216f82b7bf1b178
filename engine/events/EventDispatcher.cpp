/*
 * Keeps listeners of all kinds in one list and finds those for an event by key. A dispatch filters
 * and sorts the matches into a vector of references, then checks each listener's flags again just
 * before calling it, because an earlier handler may have removed or disabled it. Registration ends
 * in add() and removal in removeWhere(), which together keep the per-node counts in step with the
 * list. Touches also carry a claim per touch id, set on Began and dropped when the touch ends or
 * is cancelled.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

/// Numbers nodes in drawing order: children below z 0, the node, then the rest.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order,
                       std::size_t& next) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Stops at the first child with z 0 or more, so it relies on the children being sorted by z.
    // With children at z -1, 0 and 2, the first gets 0, the parent 1, the others 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i].get(), order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children[i].get(), order, next);
    }
}

bool isReachable(const Node* node, const Node* root, bool skipHidden) {
    if (!node->isRunning() || (skipHidden && !node->isVisibleInTree())) {
        return false;
    }
    // A running node can still belong to another tree, so its topmost ancestor must be the root
    // itself.
    const Node* top = node;
    while (top->getParent()) {
        top = top->getParent();
    }
    return top == root;
}

} // namespace

// Expects a non-null, unregistered listener whose node_ and priority are already set, since the
// count below reads node_.
void EventDispatcher::add(Ref<EventListener> listener) {
    listener->registered_ = true;
    listener->serial_ = ++nextSerial_;
    if (listener->node_) {
        ++listenersOfNode_[listener->node_];
    }
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(Ref<EventListener> listener, Node* node) {
    // A listener that is already registered keeps its node and priority; remove it first to
    // register it elsewhere.
    if (!listener || !node || listener->registered_) {
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    add(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(Ref<EventListener> listener, int priority) {
    // Priority 0 without a node would mix with the scene-graph listeners in the sort, where the
    // two kinds are ordered by different rules.
    if (!listener || listener->registered_ || priority == 0) {
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(std::move(listener));
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback) {
    Ref<EventListenerCustom> listener = EventListenerCustom::create(name, std::move(callback));
    // Passes a copy of the reference, so `listener` is still set for the return; the list's own
    // reference keeps the object alive afterwards.
    addEventListenerWithFixedPriority(listener, 1);
    return listener.get();
}

template <class Predicate> void EventDispatcher::removeWhere(Predicate matches) {
    // Released only after the list is consistent: a listener's destruction may free a node that comes
    // back here.
    std::vector<Ref<EventListener>> gone;
    std::erase_if(listeners_, [&](const Ref<EventListener>& l) {
        if (!matches(*l)) {
            return false;
        }
        // Makes a dispatch in progress skip this listener, and allows it to be registered again
        // later.
        l->registered_ = false;
        if (l->node_) {
            auto it = listenersOfNode_.find(l->node_);
            // The entry goes with the node's last listener, as removeEventListenersForTarget()
            // takes a missing entry to mean there is nothing to remove.
            if (--it->second == 0) {
                listenersOfNode_.erase(it);
            }
        }
        // Cleared only after the match and the count, which both need the node.
        l->node_ = nullptr;
        gone.push_back(l);
        return true;
    });
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    removeWhere([listener](const EventListener& l) { return &l == listener; });
}

void EventDispatcher::removeCustomEventListeners(std::string_view name) {
    removeWhere([name](const EventListener& l) { return l.key_ == name; });
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    if (!listenersOfNode_.contains(node)) {
        return;
    }
    removeWhere([node](const EventListener& l) { return l.node_ == node; });
}

void EventDispatcher::removeAllEventListeners() {
    removeWhere([](const EventListener&) { return true; });
}

std::vector<Ref<EventListener>> EventDispatcher::listenersInDispatchOrder(std::string_view key, Node* root,
                                                                          bool skipHidden) const {
    std::vector<Ref<EventListener>> result;
    bool anySceneGraph = false;
    for (const auto& l : listeners_) {
        if (l->key_ == key && l->enabled_) {
            if (l->node_) {
                // Without a root every scene-graph listener is left out, while fixed-priority ones
                // are still delivered.
                if (!root || !isReachable(l->node_, root, skipHidden)) {
                    continue;
                }
                anySceneGraph = true;
            }
            result.push_back(l);
        }
    }
    std::unordered_map<const Node*, std::size_t> drawOrder;
    // The tree is walked only when a node's listener matched, and then root cannot be null.
    if (anySceneGraph) {
        std::size_t next = 0;
        numberInDrawOrder(root, drawOrder, next);
    }
    // Scene-graph listeners sit at priority 0; among them the later drawn comes first, and among
    // listeners of one node the later registered.
    std::stable_sort(result.begin(), result.end(),
                     [&](const Ref<EventListener>& a, const Ref<EventListener>& b) {
                         if (a->fixedPriority_ != b->fixedPriority_) {
                             return a->fixedPriority_ < b->fixedPriority_;
                         }
                         if (a->node_ && b->node_) {
                             // Both nodes passed isReachable(), so they were numbered in the walk
                             // from root. Of nodes numbered 4 and 7, the listener on 7 is asked
                             // first.
                             std::size_t oa = drawOrder[a->node_], ob = drawOrder[b->node_];
                             if (oa != ob) {
                                 return oa > ob;
                             }
                             return a->serial_ > b->serial_;
                         }
                         // Fixed listeners of equal priority run in registration order, the
                         // reverse of listeners sharing a node.
                         return a->serial_ < b->serial_;
                     });
    return result;
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name, userData);
    for (const Ref<EventListener>& l : listenersInDispatchOrder(name, sceneRoot_)) {
        if (!l->registered_ || !l->enabled_) {
            continue;
        }
        // The key alone does not prove the type: another kind of listener may carry the same
        // string, and it is passed over.
        if (auto* custom = dynamic_cast<EventListenerCustom*>(l.get())) {
            event.setCurrentTarget(l->node_);
            custom->invoke(&event);
        }
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch* touch) {
    deliverTouch(phase, touch);
    // Claims of listeners that were skipped (hidden, outside the scene) must not outlive the touch.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Example: a listener claims touch 3 and its node is then hidden, so Ended never reaches
        // it. If the claim stayed, a later touch with id 3 would send it moves it had not
        // accepted.
        for (auto& l : listeners_) {
            if (l->key_ == EventListenerTouchOneByOne::kListenerKey) {
                static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_.erase(touch->getId());
            }
        }
    }
}

void EventDispatcher::deliverTouch(TouchPhase phase, Touch* touch) {
    Event event;
    const int id = touch->getId();
    for (const Ref<EventListener>& l :
         listenersInDispatchOrder(EventListenerTouchOneByOne::kListenerKey, sceneRoot_, true)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!listener->registered_ || !listener->enabled_) {
            continue;
        }
        event.setCurrentTarget(listener->node_);
        if (phase == TouchPhase::Began) {
            // A listener without onTouchBegan can never claim a touch, so its other handlers stay
            // silent.
            if (listener->onTouchBegan && listener->onTouchBegan(touch, &event)) {
                listener->claimed_.insert(id);
                // A claimer that does not swallow lets the search go on, so several listeners can
                // claim one touch.
                if (listener->swallow_) {
                    return;
                }
            }
            continue;
        }
        if (!listener->claimed_.count(id)) {
            continue;
        }
        // The claim is dropped before the handler runs, so hasClaimed() already answers false
        // inside the end and cancel handlers.
        if (phase != TouchPhase::Moved) {
            listener->claimed_.erase(id);
        }
        // A copy: the handler may remove the listener and with it the function.
        auto handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                       : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                    : listener->onTouchCancelled;
        if (handler) {
            handler(touch, &event);
        }
        if (listener->swallow_) {
            return;
        }
    }
}

} // namespace engine
