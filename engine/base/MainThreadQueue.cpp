/*
 * Collects tasks under a mutex and runs them in batches, taking the whole list in one swap.
 */
#include "engine/base/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue instance;
    return instance;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // Runs with the mutex released, since a task that calls post() would otherwise lock it twice
    // on one thread.
    for (auto& task : batch) {
        task();
    }
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

} // namespace engine
