#include "engine/io/KeyValueStore.h"

#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

/// Reads a value straight from the file through a second connection: what a crash would leave.
std::optional<std::string> committedValue(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                value = std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)) ?: "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

/// Runs SQL on a file through a connection of its own; false when any statement fails.
bool runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

/// Opens a file the store cannot use: it must be kept under another name and a new store must save.
void expectKeptAsideAndStartedAnew(const std::string& path) {
    KeyValueStore store;
    testing::internal::CaptureStderr();
    KeyValueStore::OpenResult result = store.open(path);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.recoveredFromCorruption);
    EXPECT_TRUE(std::filesystem::exists(result.movedAsideTo)) << result.message;
    store.set("k", "v");
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(committedValue(path, "k"), "v");
}

/// How many times `part` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

/// Makes a file read-only for this process, and writable again when asked or at the end. Root ignores
/// permission bits, so there the file is made immutable instead.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string path) : path_(std::move(path)) {
        ::chmod(path_.c_str(), 0444);
        active_ = ::access(path_.c_str(), W_OK) != 0 || setImmutable(true);
    }
    ~ReadOnlyFile() { makeWritable(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    /// False when this machine lets the process write the file regardless.
    bool active() const { return active_; }
    void makeWritable() {
        if (immutable_) {
            setImmutable(false);
        }
        ::chmod(path_.c_str(), 0644);
        active_ = false;
    }

private:
    bool setImmutable(bool on) {
        int fd = ::open(path_.c_str(), O_RDONLY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        immutable_ = ok && on;
        return ok;
    }

    std::string path_;
    bool active_ = false;
    bool immutable_ = false;
};

TEST(KeyValueStoreTest, ValuesRoundTripAndMissingIsNotEmpty) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path).ok);
        store.set("PointKey", "1234.57");
        store.set("Empty", "");
        store.set("Bytes", std::vector<std::uint8_t>{0, 255, 10});
        EXPECT_EQ(store.getString("PointKey"), "1234.57"); // visible before the commit
        EXPECT_TRUE(store.commit());
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(path).ok);
    EXPECT_EQ(store.getString("PointKey"), "1234.57");
    EXPECT_EQ(store.getString("Empty"), "");
    EXPECT_FALSE(store.getString("Missing").has_value());
    EXPECT_EQ(store.get("Bytes"), (std::vector<std::uint8_t>{0, 255, 10}));
}

class StoreFrames : public testing_support::EngineFixture {};

TEST_F(StoreFrames, AFramesWritesReachTheFileTogetherAtTheEndOfTheFrame) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore& store = KeyValueStore::shared();
    ASSERT_TRUE(store.open(path).ok);
    Ref<Node> n = addNode();
    n->schedule(
        [&](float) {
            store.set("a", "1");
            EXPECT_FALSE(committedValue(path, "a").has_value());
            store.set("b", "2");
        },
        "writer");
    step();
    n->unschedule("writer");
    EXPECT_EQ(committedValue(path, "a"), "1");
    EXPECT_EQ(committedValue(path, "b"), "2");
    EXPECT_FALSE(store.hasPendingWrites());
    store.close();
}

TEST_F(StoreFrames, AFailedCommitKeepsTheWritesReportsOnceAndLandsThemOnceTheFileIsWritable) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore& store = KeyValueStore::shared();
    ASSERT_TRUE(store.open(path).ok);
    store.set("PointKey", "100");
    ASSERT_TRUE(store.commit());
    store.close();

    ReadOnlyFile readOnly(path);
    if (!readOnly.active()) {
        GTEST_SKIP() << "this machine cannot make a file read-only for this process";
    }
    ASSERT_TRUE(store.open(path).ok);
    EXPECT_EQ(store.getString("PointKey"), "100"); // reading works on a read-only file
    Ref<Node> n = addNode();
    n->schedule([&](float) { store.set("PointKey", "250"); }, "writer");
    // Whoever copies the file elsewhere (the browser's storage) copies it after writing commits only.
    const std::uint64_t writtenBefore = store.writingCommits();
    testing::internal::CaptureStderr();
    step();
    n->unschedule("writer");
    step(3);
    const std::string failing = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.writingCommits(), writtenBefore);
    EXPECT_TRUE(store.hasPendingWrites());
    EXPECT_EQ(store.getString("PointKey"), "250");
    EXPECT_EQ(committedValue(path, "PointKey"), "100");
    EXPECT_EQ(occurrences(failing, "store " + path + ":"), 1u) << failing;
    EXPECT_NE(failing.find("readonly"), std::string::npos) << failing; // SQLite's own words
    EXPECT_NE(store.lastError().find(path), std::string::npos);

    readOnly.makeWritable();
    testing::internal::CaptureStderr();
    step();
    const std::string recovered = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(committedValue(path, "PointKey"), "250");
    EXPECT_TRUE(store.lastError().empty());
    EXPECT_NE(recovered.find("saving works again"), std::string::npos) << recovered;
    EXPECT_EQ(store.writingCommits(), writtenBefore + 1);
    step(); // nothing written
    EXPECT_EQ(store.writingCommits(), writtenBefore + 1);
    store.close();
}

TEST(KeyValueStoreTest, AFileWhoseIndexDisagreesWithItsTableIsMovedAsideNamingBothPaths) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    // Two tables of the same shape whose key indexes then trade places: every page is still in use
    // once, so only a check that compares indexes with their tables notices.
    ASSERT_TRUE(runSql(path, R"(
        CREATE TABLE entries (key TEXT PRIMARY KEY, value BLOB NOT NULL);
        CREATE TABLE decoy (key TEXT PRIMARY KEY, value BLOB NOT NULL);
        INSERT INTO entries VALUES ('PointKey', '100'), ('Other', '5');
        INSERT INTO decoy VALUES ('Other', 'x'), ('PointKey', 'y');
        PRAGMA writable_schema = ON;
        UPDATE sqlite_schema
           SET rootpage = (SELECT sum(rootpage) FROM sqlite_schema
                            WHERE name IN ('sqlite_autoindex_entries_1', 'sqlite_autoindex_decoy_1')) - rootpage
         WHERE name IN ('sqlite_autoindex_entries_1', 'sqlite_autoindex_decoy_1');)"));
    ASSERT_EQ(committedValue(path, "PointKey"), "5"); // the stale index reads back the wrong row

    KeyValueStore store;
    testing::internal::CaptureStderr();
    KeyValueStore::OpenResult result = store.open(path);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.recoveredFromCorruption);
    EXPECT_NE(result.message.find(path + ":"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("moved to " + result.movedAsideTo), std::string::npos) << result.message;
    EXPECT_NE(said.find(result.message), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::exists(result.movedAsideTo));
    EXPECT_FALSE(store.getString("PointKey").has_value()); // a new store, not the stale value
    store.set("PointKey", "300");
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(committedValue(path, "PointKey"), "300");
}

TEST(KeyValueStoreTest, ABrokenFileIsMovedAsideNotSilentlyReplaced) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    std::ofstream(path) << "this is not a database, but somebody's saved game";
    KeyValueStore store;
    KeyValueStore::OpenResult result = store.open(path);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.recoveredFromCorruption);
    EXPECT_NE(result.message.find(path), std::string::npos);
    std::ifstream aside(result.movedAsideTo);
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "this is not a database, but somebody's saved game");
    store.set("k", "v");
    EXPECT_TRUE(store.commit());
}

TEST(KeyValueStoreTest, AFileWhoseEntriesTableHasAnotherShapeIsMovedAsideAndKept) {
    // Sound SQLite files that pass every check but cannot hold our entries (found by fuzzing).
    for (const char* schema :
         {"CREATE TABLE entries (name TEXT, value BLOB)", "CREATE TABLE entries (key TEXT, other BLOB)",
          "CREATE TABLE entries (key TEXT, value BLOB)", // no unique key to update
          "CREATE VIEW entries AS SELECT 1 AS key, 2 AS value"}) {
        SCOPED_TRACE(schema);
        testing_support::TempDir dir;
        const std::string path = dir.file("store.sqlite");
        ASSERT_TRUE(runSql(path, schema));
        expectKeptAsideAndStartedAnew(path);
    }
}

TEST(KeyValueStoreTest, AFileOfAFormatSQLiteOnlyReadsIsMovedAsideAndKept) {
    // The header's write version above 2: SQLite opens it read-only, however writable the file is
    // (found by fuzzing).
    for (char version : {char{3}, char{5}}) {
        SCOPED_TRACE(static_cast<int>(version));
        testing_support::TempDir dir;
        const std::string path = dir.file("store.sqlite");
        ASSERT_TRUE(runSql(path, "CREATE TABLE entries (key TEXT PRIMARY KEY, value BLOB NOT NULL); "
                                 "INSERT INTO entries VALUES ('PointKey', '100')"));
        {
            std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(18);
            file.put(version);
        }
        expectKeptAsideAndStartedAnew(path);
    }
}

TEST(KeyValueStoreTest, AFileThatCannotBeOpenedIsReported) {
    testing_support::TempDir dir;
    KeyValueStore store;
    KeyValueStore::OpenResult result = store.open(dir.file("no/such/folder/store.sqlite"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("cannot be opened"), std::string::npos);
    store.set("k", "v");
    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(store.hasPendingWrites()); // kept, not dropped
    EXPECT_EQ(store.getString("k"), "v");
}

TEST(KeyValueStoreTest, AProcessKilledInTheMiddleOfWritingLeavesAWholeFrame) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    constexpr int kKeys = 300;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        KeyValueStore store;
        if (!store.open(path).ok) {
            _exit(1);
        }
        for (int frame = 1;; ++frame) {
            for (int k = 0; k < kKeys; ++k) {
                store.set("key" + std::to_string(k), std::to_string(frame));
            }
            if (!store.commit()) {
                _exit(3);
            }
            if (write(pipeFds[1], &frame, sizeof frame) != sizeof frame) {
                _exit(2);
            }
        }
    }
    close(pipeFds[1]);
    int lastReported = 0;
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(read(pipeFds[0], &lastReported, sizeof lastReported),
                  static_cast<ssize_t>(sizeof lastReported));
    }
    kill(child, SIGKILL); // somewhere inside a later frame's writes
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);

    KeyValueStore store;
    ASSERT_TRUE(store.open(path).ok);
    const std::string first = store.getString("key0").value_or("");
    ASSERT_FALSE(first.empty());
    EXPECT_GE(std::stoi(first), lastReported);
    for (int k = 1; k < kKeys; ++k) {
        ASSERT_EQ(store.getString("key" + std::to_string(k)), first) << "key" << k;
    }
}

} // namespace
