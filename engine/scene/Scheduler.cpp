#include "engine/scene/Scheduler.h"

#include "engine/base/MarkedEntries.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback) {
    for (Entry& e : entries_) {
        if (!e.removed && e.target == target && e.key == key) {
            e.callback = std::make_shared<std::function<void(float)>>(std::move(callback));
            return;
        }
    }
    entries_.push_back(
        {target, key, std::make_shared<std::function<void(float)>>(std::move(callback)), currentFrame_});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Entry& e : entries_) {
        if (e.target == target && e.key == key) {
            e.removed = true;
        }
    }
    compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target) {
            e.removed = true;
        }
    }
    compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.removed && e.target == target && e.key == key; });
}

void Scheduler::update(float dtSeconds) {
    ++updating_;
    // Entries appended while this runs are past `count`; removals only mark, so indices stay valid.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].scheduledInFrame >= currentFrame_ ||
            !entries_[i].target->isActive()) {
            continue;
        }
        Ref<Node> keepAlive(entries_[i].target);
        std::shared_ptr<std::function<void(float)>> callback = entries_[i].callback;
        (*callback)(dtSeconds);
    }
    --updating_;
    compact();
}

void Scheduler::compact() {
    if (updating_ == 0) {
        eraseMarkedEntries(entries_);
    }
}

void Scheduler::clear() {
    markAllEntries(entries_);
    compact();
}

std::size_t Scheduler::size() const {
    return countUnmarkedEntries(entries_);
}

} // namespace engine
