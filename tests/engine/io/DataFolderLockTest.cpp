/*
 * Checks who may write to a data folder: acquireForWriting() yields either a lock, which holds the
 * folder until it is reset, or a message saying why not. The tests cover a second request, a child
 * process started during the hold, and a folder where the lock file cannot be made.
 */
#include "engine/io/DataFolderLock.h"

#include "support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; posix_spawn needs it to pass the environment on.
extern char** environ;

using namespace engine;

namespace {

TEST(DataFolderLock, ASecondWriterIsRefusedNamingTheHolderUntilTheFirstLetsGo) {
    testing_support::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    DataFolderLock::Acquired first = DataFolderLock::acquireForWriting(folder);
    ASSERT_TRUE(first.lock.has_value()) << first.message;

    const DataFolderLock::Acquired second = DataFolderLock::acquireForWriting(folder);
    EXPECT_FALSE(second.lock.has_value());
    EXPECT_TRUE(second.heldByAnother);
    EXPECT_NE(second.message.find(folder), std::string::npos) << second.message;
    // Both requests come from this process, so the holder named is the test itself.
    EXPECT_NE(second.message.find("process " + std::to_string(getpid())), std::string::npos)
        << second.message;

    first.lock.reset();
    const DataFolderLock::Acquired third = DataFolderLock::acquireForWriting(folder);
    EXPECT_TRUE(third.lock.has_value()) << third.message;
}

TEST(DataFolderLock, AProgramStartedByTheHolderDoesNotKeepTheFolderHeld) {
    testing_support::TempDir dir;
    const std::string folder = dir.path().string();
    DataFolderLock::Acquired held = DataFolderLock::acquireForWriting(folder);
    ASSERT_TRUE(held.lock.has_value()) << held.message;
    // What opening a link does: a program that outlives the game.
    char sleepPath[] = "/bin/sleep";
    char seconds[] = "30";
    char* argv[] = {sleepPath, seconds, nullptr};
    pid_t child = 0;
    // Started while the lock is held, so it would keep the folder held if it inherited the lock.
    // Its 30 seconds outlast the second request.
    ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ), 0);
    held.lock.reset();
    const DataFolderLock::Acquired again = DataFolderLock::acquireForWriting(folder);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(again.lock.has_value()) << again.message;
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileIsReportedWithThePath) {
    testing_support::TempDir dir;
    const std::string folder = dir.file("no/such/folder");
    const DataFolderLock::Acquired acquired = DataFolderLock::acquireForWriting(folder);
    EXPECT_FALSE(acquired.lock.has_value());
    // Keeps a folder that cannot be used apart from one that is merely busy.
    EXPECT_FALSE(acquired.heldByAnother);
    EXPECT_NE(acquired.message.find(folder + "/" + DataFolderLock::kFileName), std::string::npos)
        << acquired.message;
}

} // namespace
