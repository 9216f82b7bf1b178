#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Tasks posted from any thread, run on the main thread at the start of the next frame, in posting order.
class MainThreadQueue {
public:
    static MainThreadQueue& shared();

    /// Safe from any thread.
    void post(std::function<void()> task);
    /// Main thread only. Tasks posted while these run wait for the next call.
    void runPending();
    /// Drops every waiting task without running it (test isolation, shutdown).
    void clear();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

} // namespace engine
