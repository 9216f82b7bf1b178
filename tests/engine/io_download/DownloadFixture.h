#pragma once

#include "TestHttpServer.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/Downloader.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

/// What the handlers of one downloader received.
struct DownloadOutcomes {
    std::vector<engine::DownloadTask> successes;
    std::vector<std::pair<engine::DownloadTask, engine::DownloadError>> errors;
    size_t count() const { return successes.size() + errors.size(); }
};

/// A running test server, a fresh folder per test and an empty main-thread queue.
class DownloadFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::vector<std::string> filesInFolder() const;

    /// Points both handlers of the downloader at the outcomes.
    static void record(engine::Downloader& downloader, DownloadOutcomes& outcomes);
    /// Runs main-thread tasks until done() holds. The bound only keeps a broken build from hanging.
    static void pumpUntil(const std::function<bool()>& done);

    TestHttpServer server_;
    std::filesystem::path folder_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
