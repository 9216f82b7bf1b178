#pragma once

#include "engine/actions/Action.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Node;

/// One action running on one node. Owned by the manager; the node lists its own, so looking up or
/// removing a node's actions never visits another node's.
struct RunningAction {
    Node* target;
    Ref<Action> action;
    std::uint64_t startedInFrame;
    bool started = false;
    bool removed = false;
};

/// Runs every node's actions, in the order they were started. An action started during a frame
/// takes its first step in the next frame. Actions of inactive nodes (outside the running scene, or
/// paused) wait. Removal only marks an entry (and takes it off its node's list); the marked ones are
/// swept once after the frame's step, so a call-back may stop actions or remove its node at any time.
class ActionManager {
public:
    void addAction(Ref<Action> action, Node* target);
    void removeAction(Action* action, Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void beginFrame(std::uint64_t frame) { currentFrame_ = frame; }
    void update(double dtSeconds);
    /// Drops everything without stopping (test isolation, shutdown).
    void clear();
    std::size_t size() const { return order_.size() - removed_; }

private:
    void markRemoved(RunningAction& entry);
    void sweepIfMostlyMarked();
    void sweep();

    /// In starting order.
    std::vector<std::unique_ptr<RunningAction>> order_;
    std::size_t removed_ = 0;
    std::uint64_t currentFrame_ = 0;
    int updating_ = 0;
};

} // namespace engine
