#pragma once

#include "engine/actions/Action.h"

#include <cstdint>
#include <vector>

namespace engine {

class Node;

/// Runs every node's actions, in the order they were started. An action started during a frame
/// takes its first step in the next frame. Actions of inactive nodes (outside the running scene, or
/// paused) wait. Removal from inside a step (a call-back stopping its own action or removing its node)
/// only marks the entry, so stepping goes on safely.
class ActionManager {
public:
    void addAction(Ref<Action> action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void beginFrame(std::uint64_t frame) { currentFrame_ = frame; }
    void update(double dtSeconds);
    /// Drops everything without stopping (test isolation, shutdown).
    void clear();
    std::size_t size() const;

private:
    struct Entry {
        Node* target;
        Ref<Action> action;
        std::uint64_t startedInFrame;
        bool started = false;
        bool removed = false;
    };
    void markRemoved(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    std::uint64_t currentFrame_ = 0;
    int updating_ = 0;
};

} // namespace engine
