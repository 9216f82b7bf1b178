#pragma once

#include <optional>
#include <string>

namespace engine {

/// One writer per data folder: an advisory lock (flock) on a file in the folder, held until the object
/// goes, which for a program that saves is its whole life. A second writer is refused, never queued.
///
/// Who takes it: whatever writes the folder's store (a playing copy, an import of a save), so an import
/// refuses while a copy plays. Whatever only reads it (a replay, a verification) takes no lock and
/// opens the store with `KeyValueStore::Access::ReadOnly`, beside the writer.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "in-use.lock";

    struct Acquired;
    /// Without a lock when the folder is held by another process (`heldByAnother`; the message names
    /// the process when the holder wrote its id) or the lock file cannot be made (the message names the
    /// file and the reason). In a read-only or full folder without a lock file the lock holds nothing:
    /// this process cannot write there either.
    static Acquired acquireForWriting(const std::string& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

struct DataFolderLock::Acquired {
    std::optional<DataFolderLock> lock;
    bool heldByAnother = false;
    std::string message;
};

} // namespace engine
