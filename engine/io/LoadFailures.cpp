/*
 * Failed loads go to one process-wide listener or stderr, with a single mutex guarding both the
 * listener and the record of what was told.
 */
#include "engine/io/LoadFailures.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    LoadFailures::Listener listener;
    std::set<std::pair<LoadKind, std::string>> told;
};

State& state() {
    static auto* instance = new State(); // reports may come from threads still running at exit
    return *instance;
}

} // namespace

void LoadFailures::setListener(Listener listener) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
    // Earlier failures are not replayed; a file reaches the new listener only if it fails again.
    s.told.clear();
}

void LoadFailures::report(LoadKind kind, const std::string& file, const std::string& message) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The message is not part of the key, so a second reason for the same file is dropped.
    if (!s.told.emplace(kind, file).second) {
        return;
    }
    if (s.listener) {
        // The mutex is still held here, so the listener must not call setListener either.
        s.listener({kind, file, message});
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

} // namespace engine
