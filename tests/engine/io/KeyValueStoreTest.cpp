#include "engine/io/KeyValueStore.h"

#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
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
            store.commit();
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
