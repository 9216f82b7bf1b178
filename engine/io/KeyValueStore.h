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
/// the game saved is dropped while the program runs.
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
    /// Commits and closes.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    /// Missing is distinct from present and empty.
    std::optional<std::vector<std::uint8_t>> get(std::string_view key);
    std::optional<std::string> getString(std::string_view key);
    void set(std::string_view key, std::string_view bytes);
    void set(std::string_view key, const std::vector<std::uint8_t>& bytes);

    /// Writes the pending values in one transaction. Returns false (and keeps them) on failure.
    bool commit();
    bool hasPendingWrites() const { return !pending_.empty(); }
    /// The last error, empty when the last operation succeeded.
    const std::string& lastError() const { return lastError_; }

private:
    bool ensureOpen();
    bool prepare();
    void finalize();
    std::string sqliteError() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    std::map<std::string, std::string, std::less<>> pending_;
    std::string lastError_;
    bool openFailed_ = false;
};

} // namespace engine
