#include "engine/actions/ActionManager.h"

#include "engine/base/MarkedEntries.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Ref<Action> action, Node* target) {
    if (!action || !target) {
        return;
    }
    auto entry = std::make_unique<RunningAction>(RunningAction{target, std::move(action), currentFrame_});
    target->actionEntries_.push_back(entry.get());
    order_.push_back(std::move(entry));
}

void ActionManager::markRemoved(RunningAction& entry) {
    if (entry.removed) {
        return;
    }
    entry.removed = true;
    ++removed_;
    std::erase(entry.target->actionEntries_, &entry);
    if (entry.started) {
        Ref<Action> keep = entry.action; // stop() may drop the last other reference
        keep->stop();
    }
}

void ActionManager::removeAction(Action* action, Node* target) {
    if (!target) {
        return;
    }
    for (RunningAction* e : target->actionEntries_) {
        if (e->action.get() == action) {
            markRemoved(*e);
            break;
        }
    }
    sweepIfMostlyMarked();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (RunningAction* e : target->actionEntries_) {
        if (e->action->getTag() == tag) {
            markRemoved(*e);
            break;
        }
    }
    sweepIfMostlyMarked();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    // A copy: stopping an action may start or stop others.
    std::vector<RunningAction*> own = target->actionEntries_;
    for (RunningAction* e : own) {
        if (e->action->getTag() == tag) {
            markRemoved(*e);
        }
    }
    sweepIfMostlyMarked();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Until none is left: stopping one may start others on the same node.
    while (!target->actionEntries_.empty()) {
        markRemoved(*target->actionEntries_.front());
    }
    sweepIfMostlyMarked();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const RunningAction* e : target->actionEntries_) {
        if (e->action->getTag() == tag) {
            return e->action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return target->actionEntries_.size();
}

void ActionManager::update(double dtSeconds) {
    ++updating_;
    // Entries started during the pass are appended past `count`; removed ones stay until the sweep,
    // so the pointer to the current one holds even if its node goes.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningAction* e = order_[i].get();
        if (e->removed || e->startedInFrame >= currentFrame_ || !e->target->isActive()) {
            continue;
        }
        Ref<Action> action = e->action;
        if (!e->started) {
            e->started = true;
            action->startWithTarget(e->target);
            if (e->removed) {
                continue;
            }
        }
        action->step(dtSeconds);
        if (!e->removed && action->isDone()) {
            markRemoved(*e);
        }
    }
    --updating_;
    if (updating_ == 0 && removed_ > 0) {
        sweep();
    }
}

void ActionManager::sweepIfMostlyMarked() {
    // Outside the step, only once the marked entries outnumber the live ones: removing many nodes one
    // by one then costs each its own entries, and the list is swept in one go.
    if (updating_ == 0 && removed_ * 2 > order_.size()) {
        sweep();
    }
}

void ActionManager::sweep() {
    eraseMarkedEntries(order_);
    removed_ = 0;
}

void ActionManager::clear() {
    for (auto& e : order_) {
        if (!e->removed) {
            std::erase(e->target->actionEntries_, e.get());
        }
    }
    std::vector<std::unique_ptr<RunningAction>> dead;
    dead.swap(order_);
    removed_ = 0;
}

} // namespace engine
