#include "engine/io/KeyValueStore.h"

#include "engine/io/FileUtils.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sqlite3.h>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFileName = "store.sqlite";
/// How long a commit waits for another connection's write (a tool, a checkpoint) before it gives up
/// for this frame and keeps the writes for the next.
constexpr int kBusyWaitMilliseconds = 1000;

// Result rows are dropped. A failure leaves its code on the connection, where connect() and
// sqliteError() read it.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

/// Damage, as opposed to a file that is busy, locked or out of reach: only damage moves a file aside.
bool isDamage(int code) {
    // The low byte is the primary code: SQLITE_CORRUPT_INDEX, 779, comes down to 11, which is
    // SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

struct IntegrityProblem {
    std::string why;
    bool damaged = false;
};

/// SQLite's full check, which also compares every index with its table (a quick check does not, and a
/// stale index reads back wrong values). The first complaint, or nothing when the file passes.
std::optional<IntegrityProblem> checkIntegrity(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        // Our own fixed statement failing as an error, not as I/O, means the file's header or schema
        // is one SQLite cannot read ("unsupported file format"): as damaged as a corrupt one.
        const int code = sqlite3_errcode(db) & 0xff;
        return IntegrityProblem{sqlite3_errmsg(db), isDamage(code) || code == SQLITE_ERROR};
    }
    std::optional<IntegrityProblem> problem;
    // A sound file answers with the single row "ok"; otherwise the first row is the first
    // complaint. No row at all means the check itself could not run, and the code then tells
    // damage from, say, a lock.
    if (int rc = sqlite3_step(check); rc != SQLITE_ROW) {
        problem = IntegrityProblem{sqlite3_errmsg(db), isDamage(rc)};
    } else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
               !text || std::string_view(text) != "ok") {
        problem = IntegrityProblem{text ? text : "the check gave no answer", true};
    }
    // Frees the column text, which `problem` has copied by now.
    sqlite3_finalize(check);
    return problem;
}

/// A header whose write version is above 2 (bytes 18, 19 of the file) is one SQLite only ever reads:
/// a file we could never save to, however writable it is.
bool hasReadOnlyFormat(const std::string& path) {
    char header[20] = {};
    std::ifstream in(path, std::ios::binary);
    // A file shorter than 20 bytes, such as a new one, fails the read and gives false. The 16
    // bytes compared include the literal's closing NUL.
    if (!in.read(header, sizeof header) ||
        std::string_view(header, 16) != std::string_view("SQLite format 3", 16)) {
        return false;
    }
    return static_cast<unsigned char>(header[18]) > 2;
}

// Call it with the connection closed. At second 1000 store.sqlite becomes
// store.sqlite.corrupt-1000; an empty result means the file could not be renamed.
std::string moveAside(const std::string& path) {
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    std::string target = path + ".corrupt-" + std::to_string(stamp.count());
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        return {};
    }
    // SQLite finds these by name, so they follow the database instead of lying beside the new
    // file. Often there are none, so errors are ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
}

} // namespace

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::~KeyValueStore() {
    close();
}

std::string KeyValueStore::sqliteError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

KeyValueStore::Connection KeyValueStore::connect(bool fullCheck, std::string& why) {
    const bool reading = access_ == Access::ReadOnly;
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        reading ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kBusyWaitMilliseconds);
    }
    if (rc == SQLITE_OK && fullCheck) {
        if (std::optional<IntegrityProblem> problem = checkIntegrity(db_)) {
            why = problem->why;
            disconnect();
            return problem->damaged ? Connection::Damaged : Connection::Failed;
        }
    }
    bool unusable = false;
    // A reader takes the file as the writer made it.
    if (rc == SQLITE_OK &&
        (reading ||
         (exec(db_, "PRAGMA journal_mode=WAL") && exec(db_, "PRAGMA synchronous=NORMAL") &&
          exec(db_, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value BLOB NOT NULL)")))) {
        if (prepare()) {
            return Connection::Open;
        }
        // Our fixed statements failing as an error on a sound file: its `entries` is of another
        // shape (other columns, no unique key, a view), a file we can neither read nor write.
        unusable = (sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR;
    } else if (rc == SQLITE_OK && !reading && (sqlite3_errcode(db_) & 0xff) == SQLITE_READONLY) {
        unusable = hasReadOnlyFormat(path_);
    }
    why = sqliteError();
    const bool damaged = db_ && (unusable || isDamage(sqlite3_errcode(db_)));
    disconnect();
    return damaged ? Connection::Damaged : Connection::Failed;
}

void KeyValueStore::disconnect() {
    // Statements go first, as sqlite3_close() refuses while one is left. These calls accept null,
    // so a half-made connection can be closed too.
    finalize();
    sqlite3_close(db_);
    db_ = nullptr;
}

KeyValueStore::OpenResult KeyValueStore::open(const std::string& path, Access access) {
    close(); // what another file could not take is not handed to this one
    commitFailing_ = false;
    access_ = access;
    return connectTo(path);
}

KeyValueStore::OpenResult KeyValueStore::connectTo(const std::string& path) {
    OpenResult result;
    openFailed_ = false;
    path_ = path;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        const Connection connection = connect(true, why);
        if (connection == Connection::Open) {
            result.ok = true;
            lastError_.clear();
            return result;
        }
        if (connection == Connection::Failed || access_ == Access::ReadOnly || attempt == 1 ||
            !fs::exists(path)) {
            result.message = "store " + path + ": cannot be opened (" + why + ")";
            break;
        }
        // Never replace saved data silently: keep the broken file for inspection and say where it went.
        result.movedAsideTo = moveAside(path);
        if (result.movedAsideTo.empty()) {
            result.message = "store " + path + ": is damaged (" + why + ") and could not be moved aside";
            break;
        }
        result.recoveredFromCorruption = true;
        result.message = "store " + path + ": was damaged (" + why + "); moved to " + result.movedAsideTo +
                         " and started anew";
        std::fprintf(stderr, "%s\n", result.message.c_str());
    }
    lastError_ = result.message;
    openFailed_ = true;
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return result;
}

// ON CONFLICT(key) compiles only if key is unique, so preparing also tests the table's shape. On
// failure the first statement may be set already; disconnect() releases it.
bool KeyValueStore::prepare() {
    return sqlite3_prepare_v2(db_, "SELECT value FROM entries WHERE key = ?1", -1, &select_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, &upsert_, nullptr) == SQLITE_OK;
}

void KeyValueStore::finalize() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
}

bool KeyValueStore::close() {
    if (access_ == Access::ReadOnly) {
        pending_.clear(); // a reader's writes were never to be saved
    }
    if (!db_ && pending_.empty()) {
        return true;
    }
    // Without a connection (it never opened, or could not be opened again) nothing is tried.
    const bool saved = db_ && commit();
    if (!saved) {
        std::string keys;
        for (const auto& entry : pending_) {
            keys += (keys.empty() ? "" : ", ") + entry.first;
        }
        std::fprintf(stderr, "store %s: closed with %zu writes that could not be saved (%s): %s\n",
                     path_.c_str(), pending_.size(), lastError_.c_str(), keys.c_str());
        pending_.clear(); // lost, and never to be served from, or written to, a store opened later
    }
    disconnect();
    return saved;
}

bool KeyValueStore::ensureOpen() {
    if (db_) {
        return true;
    }
    if (openFailed_) {
        return false;
    }
    // The writes made before the first use, or kept since the file could not be opened again, stay.
    return connectTo(path_.empty() ? FileUtils::shared().getWritablePath() + kStoreFileName : path_).ok;
}

std::optional<std::vector<std::uint8_t>> KeyValueStore::get(std::string_view key) {
    auto text = getString(key);
    if (!text) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> KeyValueStore::getString(std::string_view key) {
    if (auto it = pending_.find(key); it != pending_.end()) {
        return it->second;
    }
    if (!ensureOpen()) {
        return std::nullopt;
    }
    // A statement that has been stepped takes new values only after a reset. The reset after the
    // read ends it, so no read transaction stays open.
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> value;
    if (sqlite3_step(select_) == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(select_, 0);
        int n = sqlite3_column_bytes(select_, 0);
        // A zero-length blob comes back as a null pointer. It becomes an empty string here, which
        // differs from the empty optional of an absent key.
        value = std::string(static_cast<const char*>(blob ? blob : ""), static_cast<std::size_t>(n));
    }
    sqlite3_reset(select_);
    return value;
}

void KeyValueStore::set(std::string_view key, std::string_view bytes) {
    // A second write of the same key replaces the first, so commit() stores only the last value.
    pending_.insert_or_assign(std::string(key), std::string(bytes));
}

void KeyValueStore::set(std::string_view key, const std::vector<std::uint8_t>& bytes) {
    set(key, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool KeyValueStore::commit() {
    if (pending_.empty() || access_ == Access::ReadOnly) {
        return true; // a reader's writes stay in memory
    }
    if (!ensureOpen()) {
        reportCommitFailure();
        return false;
    }
    // A file opened while read-only stays read-only for this connection: a new one sees whether it
    // has become writable.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        disconnect();
        std::string why;
        if (connect(false, why) != Connection::Open) {
            lastError_ = "store " + path_ + ": cannot be opened again (" + why + ")";
            reportCommitFailure();
            return false;
        }
    }
    if (!writePending()) {
        reportCommitFailure();
        return false;
    }
    pending_.clear();
    ++commits_;
    lastError_.clear();
    if (commitFailing_) {
        commitFailing_ = false;
        std::fprintf(stderr, "store %s: saving works again; the kept writes are in the file\n",
                     path_.c_str());
    }
    return true;
}

void KeyValueStore::reportCommitFailure() {
    // Gives one line per run of failures: the flag stays set until a commit succeeds or open()
    // resets it.
    if (commitFailing_) {
        return;
    }
    commitFailing_ = true;
    std::fprintf(stderr, "%s; the writes are kept and tried again at every commit\n", lastError_.c_str());
}

bool KeyValueStore::writePending() {
    return writeEntries(pending_, false);
}

bool KeyValueStore::writeEntries(const std::map<std::string, std::string, std::less<>>& entries,
                                 bool replacing) {
    if (!exec(db_, "BEGIN IMMEDIATE")) {
        lastError_ = "store " + path_ + ": cannot begin a write (" + sqliteError() + ")";
        return false;
    }
    if (replacing && !exec(db_, "DELETE FROM entries")) {
        lastError_ = "store " + path_ + ": cannot clear the entries (" + sqliteError() + ")";
        exec(db_, "ROLLBACK");
        return false;
    }
    for (const auto& [key, value] : entries) {
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            lastError_ = "store " + path_ + ": write of \"" + key + "\" failed (" + sqliteError() + ")";
            sqlite3_reset(upsert_);
            exec(db_, "ROLLBACK");
            return false;
        }
    }
    sqlite3_reset(upsert_);
    if (!exec(db_, "COMMIT")) {
        lastError_ = "store " + path_ + ": commit failed (" + sqliteError() + ")";
        exec(db_, "ROLLBACK");
        return false;
    }
    return true;
}

bool KeyValueStore::replaceAll(const std::map<std::string, std::string, std::less<>>& entries) {
    if (access_ == Access::ReadOnly || !commit() || !ensureOpen() || !writeEntries(entries, true)) {
        return false;
    }
    ++commits_;
    lastError_.clear();
    return true;
}

bool KeyValueStore::backupTo(const std::string& path) {
    if (!ensureOpen()) {
        return false;
    }
    std::error_code ec;
    if (fs::exists(path, ec) || ec) {
        lastError_ = "store " + path_ + ": the copy " + path + " would overwrite a file";
        return false;
    }
    sqlite3* copy = nullptr;
    bool copied = sqlite3_open_v2(path.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK;
    if (sqlite3_backup* backup = copied ? sqlite3_backup_init(copy, "main", db_, "main") : nullptr) {
        copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
    } else {
        copied = false;
    }
    if (!copied) {
        lastError_ = "store " + path_ + ": cannot be copied to " + path + " (" +
                     (copy ? sqlite3_errmsg(copy) : "out of memory") + ")";
    }
    const bool closed = sqlite3_close(copy) == SQLITE_OK;
    if (!copied || !closed) {
        fs::remove(path, ec);
        return false;
    }
    return true;
}

} // namespace engine
