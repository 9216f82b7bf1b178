#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

class Node;

/// Base of every listener the dispatcher holds. The key names the kind of event it hears
/// ("__touch_one_by_one", a custom event's name, a module's own kind such as physics contacts).
class EventListener : public RefCounted {
public:
    const std::string& getListenerKey() const { return key_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    /// Null for fixed-priority listeners.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(std::string key) : key_(std::move(key)) {}
    /// Only before the listener is registered.
    void setListenerKey(std::string key) { key_ = std::move(key); }

private:
    friend class EventDispatcher;
    std::string key_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    std::uint64_t serial_ = 0;
};

} // namespace engine
