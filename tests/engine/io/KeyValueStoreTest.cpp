/*
 * Exercises KeyValueStore on real SQLite files in temporary folders. A value given to set() can be
 * read back from the store at once but reaches the file with a commit, which a test calls itself
 * or leaves to the end of a frame. The tests therefore look at the file through committedValue(),
 * a separate connection that cannot see what the store still holds in memory. Other helpers
 * prepare files with plain SQL or hold the write lock against the store. Much of the rest is about
 * failure: files that are read-only, locked, damaged or of a foreign shape, and a process killed
 * while writing.
 */
#include "engine/io/KeyValueStore.h"

#include "support/EngineFixture.h"
#include "support/ReadOnlyFile.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

/// Reads a value straight from the file through a second connection: what a crash would leave.
std::optional<std::string> committedValue(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    // Opened read-only so that looking at a missing file does not create it. A file, table or key
    // that is not there gives nullopt, as does any SQLite error.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            // Parameters count from 1, while the result columns below count from 0.
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                // SQLite returns a null pointer for a blob of no bytes, so "" stands in for it,
                // and a stored empty value stays distinct from a missing key. The explicit length
                // keeps zero bytes inside a value.
                value = std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)) ?: "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            }
        }
        // Reached with a null statement when the prepare failed, which sqlite3_finalize accepts.
        // The statement must go before the connection, or sqlite3_close refuses to close.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

/// Runs SQL on a file through a connection of its own; false when any statement fails.
bool runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which is how the tests build a database from nothing.
    // The connection is closed after a failure too, since SQLite hands one out even when opening
    // fails.
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

/// Opens a file the store cannot use: it must be kept under another name and a new store must save.
void expectKeptAsideAndStartedAnew(const std::string& path) {
    KeyValueStore store;
    // Holds back the report the store is expected to print, so that it does not look like a
    // failure in the test's output.
    testing::internal::CaptureStderr();
    KeyValueStore::OpenResult result = store.open(path);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.recoveredFromCorruption);
    EXPECT_TRUE(std::filesystem::exists(result.movedAsideTo)) << result.message;
    store.set("k", "v");
    EXPECT_TRUE(store.commit());
    // Read from the original path, so this proves that the new store took the old file's place.
    EXPECT_EQ(committedValue(path, "k"), "v");
}

/// Opens `path` in `store` with "PointKey" 100 committed: a save with something in it.
testing::AssertionResult openWithPoints(KeyValueStore& store, const std::string& path) {
    if (!store.open(path).ok) {
        return testing::AssertionFailure() << "cannot open " << path;
    }
    store.set("PointKey", "100");
    if (!store.commit()) {
        return testing::AssertionFailure() << store.lastError();
    }
    return testing::AssertionSuccess();
}

/// Another connection in the middle of a write: it holds the file's write lock from its creation until
/// `finish` commits what it wrote.
class OtherWriter {
public:
    OtherWriter(const std::string& path, const char* sql) {
        sqlite3_open(path.c_str(), &db_);
        // IMMEDIATE takes the write lock right away; a plain BEGIN would wait until the first
        // write to take it. If either statement fails, began_ stays false and tests stop on
        // began().
        began_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherWriter() {
        // Does nothing if the test has already called finish(), since that clears began_.
        // Otherwise leaving the scope commits the write and frees the lock.
        finish();
        sqlite3_close(db_);
    }
    // A copy would commit on and close the same connection a second time.
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    bool began() const { return began_; }
    void finish() {
        if (began_) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            began_ = false;
        }
    }

private:
    sqlite3* db_ = nullptr;
    bool began_ = false;
};

/// How many times `part` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa", at 0
    // and at 1.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(KeyValueStoreTest, ValuesRoundTripAndMissingIsNotEmpty) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    {
        // The scope ends this store before the next one opens the file, so the values below must
        // come from the file and not from memory.
        KeyValueStore store;
        ASSERT_TRUE(store.open(path).ok);
        store.set("PointKey", "1234.57");
        store.set("Empty", "");
        // Bytes that would be harmed if treated as text: 0 ends a C string, and 255 never occurs
        // in UTF-8.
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
            // Still inside the frame, so the write is pending and a second connection must not see
            // it.
            EXPECT_FALSE(committedValue(path, "a").has_value());
            store.set("b", "2");
        },
        "writer");
    step();
    n->unschedule("writer");
    EXPECT_EQ(committedValue(path, "a"), "1");
    EXPECT_EQ(committedValue(path, "b"), "2");
    EXPECT_FALSE(store.hasPendingWrites());
    // The shared store outlives this test, but its folder does not.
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

    // Made read-only after the first save, so the file holds 100 and the later 250 has nowhere to
    // go.
    testing_support::ReadOnlyFile readOnly(path);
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
    // Removed after one frame, so what the later frames try to save is the kept write and not a
    // new one.
    n->unschedule("writer");
    // With the step above, four frames end with the write unsaved, yet the count below allows a
    // single report.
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
    // Nothing calls set() in this frame: the 250 that lands is the one kept from the failed
    // frames.
    step();
    const std::string recovered = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(committedValue(path, "PointKey"), "250");
    EXPECT_TRUE(store.lastError().empty());
    EXPECT_NE(recovered.find("saving works again"), std::string::npos) << recovered;
    // The failed attempts are not counted, nor is the frame below that has nothing to write.
    EXPECT_EQ(store.writingCommits(), writtenBefore + 1);
    step(); // nothing written
    EXPECT_EQ(store.writingCommits(), writtenBefore + 1);
    store.close();
}

TEST(KeyValueStoreTest, ClosingWithWritesThatCannotBeSavedNamesEachKeyAndHandsNoneToTheNextFile) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore store;
    ASSERT_TRUE(openWithPoints(store, path));
    store.close();
    testing_support::ReadOnlyFile readOnly(path);
    if (!readOnly.active()) {
        GTEST_SKIP() << "this machine cannot make a file read-only for this process";
    }
    ASSERT_TRUE(store.open(path).ok);
    // Opening a read-only file is no failure yet; the flag goes up with the first commit that is
    // refused.
    EXPECT_FALSE(store.isFailingToSave());
    store.set("PointKey", "250");
    store.set("TotalGamePlayCountKey", "4");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(store.isFailingToSave());
    // Closing cannot save the two writes either, so it returns false and names their keys, the
    // last trace of what was lost.
    EXPECT_FALSE(store.close());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("2 writes that could not be saved"), std::string::npos) << said;
    EXPECT_NE(said.find("PointKey, TotalGamePlayCountKey"), std::string::npos) << said;

    // The same store object moves to a new file. The unsaved 250 must neither be readable there
    // nor wait to be written into it.
    ASSERT_TRUE(store.open(dir.file("other.sqlite")).ok);
    EXPECT_FALSE(store.isFailingToSave());
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_FALSE(store.getString("PointKey").has_value());
}

TEST(KeyValueStoreTest, ACommitWaitsForAnotherConnectionsWriteAndBothWritesLand) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore store;
    ASSERT_TRUE(store.open(path).ok);
    // Comes after the store's open(), which creates the entries table this insert needs.
    OtherWriter other(path, "INSERT INTO entries VALUES ('Verified', '1')");
    ASSERT_TRUE(other.began());
    // Finishes well inside the store's wait; without a wait the commit is refused at once.
    std::thread finisher([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        other.finish();
    });
    store.set("PointKey", "250");
    const bool committed = store.commit();
    // Joined before the checks, so the other write is certain to be committed when the file is
    // read, and because destroying a thread that is still joinable ends the program.
    finisher.join();
    EXPECT_TRUE(committed) << store.lastError();
    EXPECT_EQ(committedValue(path, "PointKey"), "250");
    EXPECT_EQ(committedValue(path, "Verified"), "1");
}

TEST(KeyValueStoreTest, ACommitRefusedWhileAnotherConnectionWritesLandsEveryKeysLatestValueLater) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore store;
    ASSERT_TRUE(openWithPoints(store, path));
    {
        // Nobody calls finish() here, so the lock is held until the closing brace, where the
        // destructor commits the other write.
        OtherWriter other(path, "INSERT INTO entries VALUES ('Verified', '1')");
        ASSERT_TRUE(other.began());
        store.set("PointKey", "250");
        store.set("TotalBreakCount", "7");
        testing::internal::CaptureStderr();
        const bool committed = store.commit(); // the other write outlasts the wait
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(committed);
        EXPECT_NE(said.find("locked"), std::string::npos) << said; // SQLite's own words
        EXPECT_TRUE(store.hasPendingWrites());
        EXPECT_EQ(store.getString("PointKey"), "250");
        EXPECT_EQ(committedValue(path, "PointKey"), "100") << "nothing of the refused commit is in the file";
        store.set("PointKey", "400"); // a later frame's value of the same key
    }
    testing::internal::CaptureStderr();
    // Writes two keys from different moments: TotalBreakCount is the 7 from the refused commit,
    // while PointKey is the 400 set after it, which replaced the 250 that never reached the file.
    EXPECT_TRUE(store.commit());
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(committedValue(path, "PointKey"), "400");
    EXPECT_EQ(committedValue(path, "TotalBreakCount"), "7");
    EXPECT_EQ(committedValue(path, "Verified"), "1");
}

TEST(KeyValueStoreTest, AReaderBesideAWriterSeesEachCommitAndItsOwnWritesButNeverChangesTheFile) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore writer;
    ASSERT_TRUE(openWithPoints(writer, path));

    KeyValueStore reader;
    // Opened while the writer stays open, so both connections are live for the rest of the test.
    ASSERT_TRUE(reader.open(path, KeyValueStore::Access::ReadOnly).ok);
    EXPECT_EQ(reader.getString("PointKey"), "100");
    writer.set("PointKey", "250");
    ASSERT_TRUE(writer.commit());
    // The reader had already read 100, so this fails if it keeps serving an earlier value or an
    // old view of the file.
    EXPECT_EQ(reader.getString("PointKey"), "250") << "no stale snapshot";

    reader.set("PointKey", "999"); // what a replayed game writes
    reader.set("TotalBreakCount", "7");
    // For a reader a commit succeeds without touching the file. Its own 999 then covers the 250 in
    // the file, for this store alone.
    EXPECT_TRUE(reader.commit());
    EXPECT_EQ(reader.getString("PointKey"), "999");
    writer.set("HighScoreKey", "80");
    EXPECT_TRUE(writer.commit()) << "the reader holds no lock: " << writer.lastError();
    // Closing reports success as well: a reader's own writes are not counted as lost saves.
    EXPECT_TRUE(reader.close());
    EXPECT_EQ(committedValue(path, "PointKey"), "250");
    EXPECT_FALSE(committedValue(path, "TotalBreakCount").has_value());
    EXPECT_EQ(committedValue(path, "HighScoreKey"), "80");
}

TEST(KeyValueStoreTest, AReaderLeavesAMissingOrBrokenFileAsItIs) {
    struct Case {
        const char* what;
        const char* content; // null: no file
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"broken", "not a database, but somebody's save"}}) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const std::string path = dir.file("store.sqlite");
        if (c.content) {
            // The temporary stream is closed at the end of the statement, so the text is in the
            // file before the reader opens it.
            std::ofstream(path) << c.content;
        }
        KeyValueStore reader;
        testing::internal::CaptureStderr();
        const KeyValueStore::OpenResult result = reader.open(path, KeyValueStore::Access::ReadOnly);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
        EXPECT_TRUE(result.movedAsideTo.empty());
        std::vector<std::string> files;
        // Listing the folder catches more than a changed file: it also shows a database created
        // for the missing case, a copy moved aside, or a journal left behind.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            files.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(files, c.content ? std::vector<std::string>{"store.sqlite"} : std::vector<std::string>{});
        if (c.content) {
            std::ifstream kept(path);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.content);
        }
    }
}

// The UPDATE swaps the two root pages by taking each one from their sum. With roots 3 and 5 the
// sum is 8, so 3 becomes 8 - 3 = 5 and 5 becomes 8 - 5 = 3.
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
    // Proves that the damage took hold. The rows were inserted in opposite orders, so the decoy's
    // index says that PointKey is row 2, and row 2 of entries is Other with the value 5. Without
    // this check, a swap that did nothing would leave a healthy file and make the failures below
    // hard to read.
    ASSERT_EQ(committedValue(path, "PointKey"), "5"); // the stale index reads back the wrong row

    KeyValueStore store;
    testing::internal::CaptureStderr();
    KeyValueStore::OpenResult result = store.open(path);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.recoveredFromCorruption);
    EXPECT_NE(result.message.find(path + ":"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("moved to " + result.movedAsideTo), std::string::npos) << result.message;
    // The message handed to the caller must also be printed, so that it is seen even when the
    // caller ignores the result.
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
    // The moved file must hold the very same bytes, so that its owner can still try to rescue it.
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
        // In order: no key column, no value column, a key without a uniqueness rule, and a view,
        // which takes no inserts.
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
            // Opened for both reading and writing, since output alone would empty the file. The
            // scope closes it, so the changed byte is on disk before the store opens it.
            std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
            // Byte 18 of an SQLite file is the write version. The read version in byte 19 is left
            // alone, so the file can still be read.
            file.seekp(18);
            file.put(version);
        }
        expectKeptAsideAndStartedAnew(path);
    }
}

TEST(KeyValueStoreTest, AFileThatCannotBeOpenedIsReported) {
    testing_support::TempDir dir;
    KeyValueStore store;
    // The parent folders do not exist, and SQLite creates files but not folders.
    KeyValueStore::OpenResult result = store.open(dir.file("no/such/folder/store.sqlite"));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("cannot be opened"), std::string::npos);
    // The store accepts writes even with no file open. They stay readable and pending, and it is
    // the commit that reports the failure.
    store.set("k", "v");
    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(store.hasPendingWrites()); // kept, not dropped
    EXPECT_EQ(store.getString("k"), "v");

    // Another file is a new start: the writes the first could not take are reported lost, not served.
    testing::internal::CaptureStderr();
    // Captured around open(), because moving on to another file is the moment at which the kept
    // write is given up and reported.
    ASSERT_TRUE(store.open(dir.file("store.sqlite")).ok);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("1 writes that could not be saved"), std::string::npos) << said;
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_FALSE(store.getString("k").has_value());
}

TEST(KeyValueStoreTest, AProcessKilledInTheMiddleOfWritingLeavesAWholeFrame) {
    testing_support::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    // One frame gives all these keys the same number, so a file holding parts of two frames would
    // show as keys that differ.
    constexpr int kKeys = 300;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        KeyValueStore store;
        if (!store.open(path).ok) {
            // The child leaves through _exit so that it does not run the exit handlers and
            // buffered output it shares with the test process. The codes differ by cause: 1 for
            // opening, 3 for committing, 2 for the pipe.
            _exit(1);
        }
        for (int frame = 1;; ++frame) {
            for (int k = 0; k < kKeys; ++k) {
                store.set("key" + std::to_string(k), std::to_string(frame));
            }
            if (!store.commit()) {
                _exit(3);
            }
            // Sent after the commit has succeeded, so a number that arrives in the parent stands
            // for a frame that is already saved.
            if (write(pipeFds[1], &frame, sizeof frame) != sizeof frame) {
                _exit(2);
            }
        }
    }
    // The parent gives up its own writing end. If the child dies early, read() then returns 0 and
    // the test fails, where otherwise it would block for good.
    close(pipeFds[1]);
    int lastReported = 0;
    for (int i = 0; i < 25; ++i) {
        // Waits for 25 saved frames, so the kill hits a child in the middle of its work and not
        // one still starting up.
        ASSERT_EQ(read(pipeFds[0], &lastReported, sizeof lastReported),
                  static_cast<ssize_t>(sizeof lastReported));
    }
    kill(child, SIGKILL); // somewhere inside a later frame's writes
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);

    KeyValueStore store;
    ASSERT_TRUE(store.open(path).ok);
    const std::string first = store.getString("key0").value_or("");
    // Checked before std::stoi, which throws on an empty string.
    ASSERT_FALSE(first.empty());
    // The child runs on while the parent reads, so the file may be ahead of the last report: after
    // reading 25 it may hold 26 or later, but a 24 would mean that a committed frame was lost.
    EXPECT_GE(std::stoi(first), lastReported);
    for (int k = 1; k < kKeys; ++k) {
        // Compared with key0 and not with a fixed number, since which frame was last is down to
        // timing. What matters is that all the keys come from the same one.
        ASSERT_EQ(store.getString("key" + std::to_string(k)), first) << "key" << k;
    }
}

} // namespace
