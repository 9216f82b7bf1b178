#pragma once

#include <atomic>

namespace hanatama {

/// Hears the engine's failed loads for as long as it lives. A missing sound, font map or font face is
/// named on stderr and the run goes on (silent, or in another face). A picture, frame, sheet, layout
/// or animation that fails leaves a screen without its parts, which a player could only quit: the
/// message goes to stderr and the run is to end with exit 1 instead of going on to a dead end.
class LoadFailureWatch {
public:
    LoadFailureWatch();
    ~LoadFailureWatch();
    LoadFailureWatch(const LoadFailureWatch&) = delete;
    LoadFailureWatch& operator=(const LoadFailureWatch&) = delete;

    /// A load the run cannot go on without has failed.
    bool hasFailed() const { return failed_; }

private:
    std::atomic<bool> failed_ = false;
};

} // namespace hanatama
