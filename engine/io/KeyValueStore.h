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
/// frame's data whole. A commit that finds another connection writing waits for it up to a second. A
/// commit that fails keeps the writes and tries again at the next commit, all of them in one
/// transaction with each key's latest value: nothing the game saved is dropped or reordered while the
/// program runs. The first failure of a run of failures is reported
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

    /// A process that writes the file holds its data folder's lock (`DataFolderLock`). One that only
    /// reads it (a replay, a verification) needs none and may open it beside a writer: it never creates,
    /// changes or moves aside the file (damage is reported, the file left as it is), sees each commit of
    /// the writer, and keeps its own writes in memory for as long as it is open (a game replayed on it
    /// writes as it plays), never saving them.
    enum class Access { ReadWrite, ReadOnly };

    static KeyValueStore& shared();
    ~KeyValueStore();

    /// Opens or creates the store file, committing and closing any open one first (see `close`).
    OpenResult open(const std::string& path, Access access = Access::ReadWrite);
    /// Commits and closes. False when writes still could not be saved: they are dropped, and stderr
    /// names each of their keys.
    bool close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    /// Missing is distinct from present and empty.
    std::optional<std::vector<std::uint8_t>> get(std::string_view key);
    std::optional<std::string> getString(std::string_view key);
    void set(std::string_view key, std::string_view bytes);
    void set(std::string_view key, const std::vector<std::uint8_t>& bytes);

    /// Writes the pending values in one transaction. Returns false (and keeps them) on failure. A
    /// reader's stay in memory.
    [[nodiscard]] bool commit();
    bool hasPendingWrites() const { return !pending_.empty(); }
    /// Makes `entries` the store's whole content in one transaction, after the pending writes are
    /// committed: every other entry goes. False (the file as it was) on failure. Not for a reader.
    [[nodiscard]] bool replaceAll(const std::map<std::string, std::string, std::less<>>& entries);
    /// A consistent copy of the file as committed, as a new SQLite file at `path` (which must not
    /// exist yet). False, with nothing left at `path`, on failure.
    [[nodiscard]] bool backupTo(const std::string& path);
    /// From a failed commit until one succeeds: what the game writes meanwhile is only in memory.
    bool isFailingToSave() const { return commitFailing_; }
    /// Commits that wrote something, counted from the start of the process: a host that copies the
    /// file elsewhere (the browser's storage) knows when it changed.
    std::uint64_t writingCommits() const { return commits_; }
    /// The last error, empty when the last operation succeeded.
    const std::string& lastError() const { return lastError_; }

private:
    enum class Connection { Open, Damaged, Failed };

    bool ensureOpen();
    OpenResult connectTo(const std::string& path);
    /// Opens `path_` without any recovery; the reason in `why` when it does not open.
    Connection connect(bool fullCheck, std::string& why);
    void disconnect();
    bool prepare();
    void finalize();
    bool writePending();
    /// In one transaction; `replacing` first removes every entry.
    bool writeEntries(const std::map<std::string, std::string, std::less<>>& entries, bool replacing);
    void reportCommitFailure();
    std::string sqliteError() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    Access access_ = Access::ReadWrite;
    std::map<std::string, std::string, std::less<>> pending_;
    std::string lastError_;
    bool openFailed_ = false;
    /// Set by the first failed commit, cleared by the next successful one.
    bool commitFailing_ = false;
    std::uint64_t commits_ = 0;
};

} // namespace engine
