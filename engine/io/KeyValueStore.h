#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent store: raw byte values by key in one SQLite file (WAL journal, synchronous=NORMAL).
///
/// Writes are held in memory and committed together in one transaction when `commit` runs (at the end
/// of every frame, at shutdown and when the app goes to the background), so a crash leaves the previous
/// frame's data whole. A commit that fails keeps the writes and tries again at the next commit: nothing
/// the game saved is dropped while the program runs. The first failure of a run of failures is reported
/// on stderr with the file and SQLite's message; a file opened read-only is opened again before a retry,
/// so the writes land once it is writable. Opening runs SQLite's full integrity check.
class KeyValueStore {
public:
    struct OpenResult {
        bool ok = false;
        /// A broken file was moved aside (to `movedAsideTo`) and a new store started.
        bool recoveredFromCorruption = false;
        std::string movedAsideTo;
        std::string message;
    };

    static KeyValueStore& shared();
    ~KeyValueStore();

    /// Opens or creates the store file, committing and closing any open one first.
    OpenResult open(const std::string& path);
    /// Commits and closes; writes that still cannot be saved are reported as lost.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    /// Missing is distinct from present and empty.
    std::optional<std::vector<std::uint8_t>> get(std::string_view key);
    std::optional<std::string> getString(std::string_view key);
    void set(std::string_view key, std::string_view bytes);
    void set(std::string_view key, const std::vector<std::uint8_t>& bytes);

    /// Writes the pending values in one transaction. Returns false (and keeps them) on failure.
    [[nodiscard]] bool commit();
    bool hasPendingWrites() const { return !pending_.empty(); }
    /// Commits that wrote something, counted from the start of the process: a host that copies the
    /// file elsewhere (the browser's storage) knows when it changed.
    std::uint64_t writingCommits() const { return commits_; }
    /// The last error, empty when the last operation succeeded.
    const std::string& lastError() const { return lastError_; }

private:
    enum class Connection { Open, Damaged, Failed };

    bool ensureOpen();
    /// Opens `path_` without any recovery; the reason in `why` when it does not open.
    Connection connect(bool fullCheck, std::string& why);
    void disconnect();
    bool prepare();
    void finalize();
    bool writePending();
    void reportCommitFailure();
    std::string sqliteError() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    std::map<std::string, std::string, std::less<>> pending_;
    std::string lastError_;
    bool openFailed_ = false;
    /// Set by the first failed commit, cleared by the next successful one.
    bool commitFailing_ = false;
    std::uint64_t commits_ = 0;
};

} // namespace engine
