/*
 * Gives each download test a temporary folder and an emptied main-thread queue, with helpers to
 * record outcomes and wait for them. A test calls record() before it starts a download and then
 * pumpUntil(), which runs the queued tasks on the test's own thread.
 */
#include "DownloadFixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

void DownloadFixture::SetUp() {
    // The queue is shared by the whole process, and a task left by an earlier test could refer to
    // objects that are gone.
    engine::MainThreadQueue::shared().clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "download-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the folder name is known only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
}

void DownloadFixture::TearDown() {
    engine::MainThreadQueue::shared().clear();
    std::filesystem::remove_all(folder_);
}

std::vector<std::string> DownloadFixture::filesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, and the tests compare with a written list.
    std::sort(names.begin(), names.end());
    return names;
}

// The handlers hold the outcomes by reference, so these must live as long as a handler can be
// called.
void DownloadFixture::record(engine::Downloader& downloader, DownloadOutcomes& outcomes) {
    downloader.setSuccessHandler(
        [&outcomes](const engine::DownloadTask& task) { outcomes.successes.push_back(task); });
    downloader.setErrorHandler(
        [&outcomes](const engine::DownloadTask& task, const engine::DownloadError& error) {
            outcomes.errors.emplace_back(task, error);
        });
}

void DownloadFixture::pumpUntil(const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Running out of time is not reported here; the caller's own checks on the outcomes then fail.
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        engine::MainThreadQueue::shared().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened reads as an empty string, just like an empty file.
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
