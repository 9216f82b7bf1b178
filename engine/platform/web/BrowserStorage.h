#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

/// The writable folder kept in the browser's IndexedDB. The folder lives in memory while the page
/// runs: `mount` fills it from IndexedDB before anything opens the save, and `flush` writes it back
/// after each frame whose store commit wrote something. One flush runs at a time; commits made
/// while one runs go out with the next, so a closed tab loses at most the commits of the frames since
/// the last flush that completed.
class BrowserStorage {
public:
    /// Mounts `folder` (made when missing) and copies IndexedDB's files into it; `ready(ok)` runs on the
    /// main thread once that is done. False means the browser keeps nothing (a private window, storage
    /// refused): the game still runs on the folder in memory.
    static void mount(const std::string& folder, std::function<void(bool ok)> ready);
    /// Starts a flush when the store committed since the last one and none runs. Call after each
    /// frame's commit, and when the page is hidden (a hidden page gets no frames).
    static void flush();
    /// A file beside the store was written: the next flush writes the folder out without a commit.
    static void noteFileWritten();
    /// The store's count of writing commits that the last completed flush holds.
    static std::uint64_t flushedCommits();
};

} // namespace engine
