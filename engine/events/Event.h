#pragma once

#include <string>

namespace engine {

class Node;

/// What a listener is told about the dispatch it is part of.
class Event {
public:
    /// The node the listener is registered on (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Node* currentTarget_ = nullptr;
};

/// A named event with optional data, dispatched synchronously.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

} // namespace engine
