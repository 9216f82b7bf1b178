/*
 * Checks what becomes of transfers and results when a Downloader is destroyed, and that a handler
 * may start another download. The loopback server answers one path at once and leaves another
 * hanging, so a test can hold a transfer open as long as it likes. Results travel through the
 * shared MainThreadQueue, and each test picks the moment they are delivered by running the queue
 * or by only waiting for it to fill.
 */
#include "DownloadFixture.h"

#include <memory>
#include <thread>

using engine::Downloader;
using engine::MainThreadQueue;

class DownloaderLifetimeTest : public DownloadFixture {
protected:
    void SetUp() override {
        DownloadFixture::SetUp();
        server_.answer("/ok", {TestHttpServer::response(200, "fresh")});
        // No bytes and a stall: the request is read and counted but gets no reply, so this
        // transfer cannot finish by itself.
        server_.answer("/stall", {"", true});
    }

    // Waits without running anything, so the result stays in the queue.
    static void waitForQueuedResult() {
        // The limit keeps a lost result from hanging the whole test run.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (MainThreadQueue::shared().empty() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(DownloaderLifetimeTest, several_downloaders_transfer_side_by_side_and_destroying_one_cancels_it) {
    writeFile(path("stalled.json"), "earlier");
    auto stalled = std::make_unique<Downloader>();
    DownloadOutcomes stalledOutcomes;
    record(*stalled, stalledOutcomes);
    stalled->download({server_.url("/stall"), path("stalled.json"), "stalled"});
    // The server counts a hit only after reading the complete request headers, so from here on the
    // stalled transfer is known to be under way.
    pumpUntil([&] { return server_.hits("/stall") == 1; });

    Downloader other;
    DownloadOutcomes otherOutcomes;
    record(other, otherOutcomes);
    other.download({server_.url("/ok"), path("other.json"), "other"});
    pumpUntil([&] { return otherOutcomes.count() > 0; });
    ASSERT_EQ(otherOutcomes.successes.size(), 1u);
    ASSERT_EQ(stalledOutcomes.count(), 0u);

    stalled.reset();
    // Delivers anything the cancelled transfer may have posted, so the zero below covers late
    // results as well.
    MainThreadQueue::shared().runPending();

    EXPECT_EQ(stalledOutcomes.count(), 0u);
    EXPECT_EQ(readFile(path("stalled.json")), "earlier");
    // The list is exact, so a partial file left by the cancelled transfer would fail here.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"other.json", "stalled.json"}));
}

TEST_F(DownloaderLifetimeTest, a_result_still_queued_when_its_downloader_dies_reaches_no_handler) {
    auto downloader = std::make_unique<Downloader>();
    DownloadOutcomes outcomes;
    record(*downloader, outcomes);
    downloader->download({server_.url("/ok"), path("a.json"), "a"});
    waitForQueuedResult();

    downloader.reset();
    MainThreadQueue::shared().runPending();

    EXPECT_EQ(outcomes.count(), 0u);
}

TEST_F(DownloaderLifetimeTest, a_handler_may_destroy_its_downloader_and_later_results_are_dropped) {
    auto downloader = std::make_unique<Downloader>();
    int calls = 0;
    downloader->setSuccessHandler([&](const engine::DownloadTask&) {
        ++calls;
        // Destroys the downloader while its own handler is still running, with the second download
        // already requested.
        downloader.reset();
    });
    downloader->download({server_.url("/ok"), path("a.json"), "a"});
    downloader->download({server_.url("/ok"), path("b.json"), "b"});
    pumpUntil([&] { return calls > 0; });

    // The worker was joined inside the handler, so whatever it posted is in the queue by now.
    MainThreadQueue::shared().runPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(downloader, nullptr);
}

TEST_F(DownloaderLifetimeTest, an_error_handler_may_start_the_next_attempt) {
    Downloader downloader;
    std::vector<std::string> events;
    downloader.setErrorHandler([&](const engine::DownloadTask& task, const engine::DownloadError&) {
        events.push_back("error " + task.identifier);
        downloader.download({server_.url("/ok"), task.storagePath, "retry"});
    });
    downloader.setSuccessHandler(
        [&](const engine::DownloadTask& task) { events.push_back("success " + task.identifier); });

    // No answer is set for this path, so the server replies 404 and the error handler runs. The
    // retry asks for /ok with the same storage path, which ends the chain after two events.
    downloader.download({server_.url("/missing"), path("a.json"), "first"});
    pumpUntil([&] { return events.size() == 2; });

    EXPECT_EQ(events, (std::vector<std::string>{"error first", "success retry"}));
    EXPECT_EQ(readFile(path("a.json")), "fresh");
}
