#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace engine {

/// Erases the entries marked `removed` from a list stepped while call-backs add and remove entries.
/// Dropping one can free a node or a call-back whose destructor comes back to the list's owner, so
/// they are destroyed only once the list is consistent again.
template <class Entry> void eraseMarkedEntries(std::vector<std::unique_ptr<Entry>>& entries) {
    auto live = std::stable_partition(entries.begin(), entries.end(),
                                      [](const std::unique_ptr<Entry>& e) { return !e->removed; });
    std::vector<std::unique_ptr<Entry>> dead(std::make_move_iterator(live),
                                             std::make_move_iterator(entries.end()));
    entries.erase(live, entries.end());
}

} // namespace engine
