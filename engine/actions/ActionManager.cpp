#include "engine/actions/ActionManager.h"

#include "engine/base/MarkedEntries.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Ref<Action> action, Node* target) {
    if (!action || !target) {
        return;
    }
    entries_.push_back({target, std::move(action), currentFrame_});
}

void ActionManager::markRemoved(Entry& e) {
    if (e.removed) {
        return;
    }
    e.removed = true;
    if (e.started) {
        Ref<Action> keep = e.action;
        keep->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].removed && entries_[i].action.get() == action) {
            markRemoved(entries_[i]);
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            markRemoved(e);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].removed && entries_[i].target == target && entries_[i].action->getTag() == tag) {
            markRemoved(entries_[i]);
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    // Index loop: stopping an action may start or stop others.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].removed && entries_[i].target == target) {
            markRemoved(entries_[i]);
        }
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            return e.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.removed && e.target == target; }));
}

void ActionManager::update(double dtSeconds) {
    ++updating_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].startedInFrame >= currentFrame_ ||
            !entries_[i].target->isActive()) {
            continue;
        }
        Ref<Node> keepTarget(entries_[i].target);
        Ref<Action> action = entries_[i].action;
        if (!entries_[i].started) {
            entries_[i].started = true;
            action->startWithTarget(keepTarget.get());
            if (entries_[i].removed) {
                continue;
            }
        }
        action->step(dtSeconds);
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    --updating_;
    compact();
}

void ActionManager::compact() {
    if (updating_ == 0) {
        eraseMarkedEntries(entries_);
    }
}

void ActionManager::clear() {
    markAllEntries(entries_);
    compact();
}

std::size_t ActionManager::size() const {
    return countUnmarkedEntries(entries_);
}

} // namespace engine
