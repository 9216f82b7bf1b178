#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

/// Helpers for lists stepped while call-backs add and remove entries: removal only marks an entry
/// (`removed`), and the marked ones are erased between passes.

/// Erases the marked entries. Dropping one can free a node or a call-back whose destructor comes back
/// to the list's owner, so they are destroyed only once the list is consistent again.
template <class Entry> void eraseMarkedEntries(std::vector<Entry>& entries) {
    auto live =
        std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return !e.removed; });
    std::vector<Entry> dead(std::make_move_iterator(live), std::make_move_iterator(entries.end()));
    entries.erase(live, entries.end());
}

template <class Entry> void markAllEntries(std::vector<Entry>& entries) {
    for (Entry& e : entries) {
        e.removed = true;
    }
}

template <class Entry> std::size_t countUnmarkedEntries(const std::vector<Entry>& entries) {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.removed; }));
}

} // namespace engine
