#include "engine/scene/Scheduler.h"

#include "engine/base/MarkedEntries.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback) {
    if (!target) {
        return;
    }
    auto shared = std::make_shared<std::function<void(float)>>(std::move(callback));
    for (ScheduledUpdate* e : target->updateEntries_) {
        if (e->key == key) {
            e->callback = std::move(shared);
            return;
        }
    }
    auto entry =
        std::make_unique<ScheduledUpdate>(ScheduledUpdate{target, key, std::move(shared), currentFrame_});
    target->updateEntries_.push_back(entry.get());
    order_.push_back(std::move(entry));
}

void Scheduler::markRemoved(ScheduledUpdate& entry) {
    entry.removed = true;
    ++removed_;
    std::erase(entry.target->updateEntries_, &entry);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (ScheduledUpdate* e : target->updateEntries_) {
        if (e->key == key) {
            markRemoved(*e);
            break;
        }
    }
    sweepIfMostlyMarked();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    while (!target->updateEntries_.empty()) {
        markRemoved(*target->updateEntries_.back());
    }
    sweepIfMostlyMarked();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(target->updateEntries_.begin(), target->updateEntries_.end(),
                       [&](const ScheduledUpdate* e) { return e->key == key; });
}

void Scheduler::update(float dtSeconds) {
    ++updating_;
    // Entries appended while this runs are past `count`; removed ones stay until the sweep, so the
    // pointer to the current one holds even if its node goes.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        ScheduledUpdate* e = order_[i].get();
        if (e->removed || e->scheduledInFrame >= currentFrame_ || !e->target->isActive()) {
            continue;
        }
        std::shared_ptr<std::function<void(float)>> callback = e->callback;
        (*callback)(dtSeconds);
    }
    --updating_;
    if (updating_ == 0 && removed_ > 0) {
        sweep();
    }
}

void Scheduler::sweepIfMostlyMarked() {
    // Outside the pass, only once the marked entries outnumber the live ones: removing many nodes one
    // by one then costs each its own entries, and the list is swept in one go.
    if (updating_ == 0 && removed_ * 2 > order_.size()) {
        sweep();
    }
}

void Scheduler::sweep() {
    eraseMarkedEntries(order_);
    removed_ = 0;
}

void Scheduler::clear() {
    for (auto& e : order_) {
        if (!e->removed) {
            std::erase(e->target->updateEntries_, e.get());
        }
    }
    std::vector<std::unique_ptr<ScheduledUpdate>> dead;
    dead.swap(order_);
    removed_ = 0;
}

} // namespace engine
