#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

/// One per-frame callback of one node. Owned by the scheduler; the node lists its own, so looking up or
/// removing a node's callbacks never visits another node's.
struct ScheduledUpdate {
    Node* target;
    std::string key;
    /// Shared, so a call keeps its function alive (and its state) if the entry is replaced meanwhile.
    std::shared_ptr<std::function<void(float)>> callback;
    std::uint64_t scheduledInFrame;
    bool removed = false;
};

/// Per-frame callbacks of nodes, run in the order they were scheduled. A callback scheduled during a
/// frame first runs in the next frame; one unscheduled during a frame does not run again, even later in
/// the same frame. Callbacks of nodes that are not active (outside the running scene, or paused) wait.
class Scheduler {
public:
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    /// Marks the start of frame `frame`: what is scheduled from now on waits for the frame after it.
    void beginFrame(std::uint64_t frame) { currentFrame_ = frame; }
    /// Runs this frame's callbacks.
    void update(float dtSeconds);
    /// Drops everything (test isolation, shutdown).
    void clear();
    std::size_t size() const { return order_.size() - removed_; }

private:
    void markRemoved(ScheduledUpdate& entry);
    void sweepIfMostlyMarked();
    void sweep();

    /// In scheduling order; removed entries are marked and swept after the frame's pass.
    std::vector<std::unique_ptr<ScheduledUpdate>> order_;
    std::size_t removed_ = 0;
    std::uint64_t currentFrame_ = 0;
    int updating_ = 0;
};

} // namespace engine
