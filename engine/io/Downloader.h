#pragma once

#include "engine/io/DownloadError.h"
#include "engine/io/DownloadTask.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

/// Limits of one downloader's transfers. The defaults suit the small files fetched behind a splash screen.
struct DownloadLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    /// Whole transfer, connection and redirects included.
    std::chrono::milliseconds totalTimeout{30'000};
    std::int64_t maxBytes = 4 * 1024 * 1024;
    int maxRedirects = 5;
};

/// Fetches URLs into files on a worker thread of its own; its transfers run side by side, and so do
/// those of several downloaders. The body goes to a temporary file beside the target, which replaces
/// the target only after a complete transfer with a success status, so a failed download leaves an
/// earlier copy as it was. Handlers run on the main thread (MainThreadQueue), one at a time.
/// Create, use and destroy on the main thread. Destroying a downloader cancels its transfers and
/// drops the results still waiting in the queue: no handler runs after it is gone.
class Downloader {
public:
    using SuccessHandler = std::function<void(const DownloadTask&)>;
    using ErrorHandler = std::function<void(const DownloadTask&, const DownloadError&)>;

    explicit Downloader(DownloadLimits limits = {});
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    void setSuccessHandler(SuccessHandler handler) { onSuccess_ = std::move(handler); }
    void setErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

    /// Starts the transfer at once. Exactly one of the handlers is called for it, unless the
    /// downloader is destroyed first.
    void download(DownloadTask task);

private:
    void run(const std::weak_ptr<Downloader*>& owner);
    /// Queues a result for the main thread, where it reaches the handlers only if the owner still lives.
    static void post(std::weak_ptr<Downloader*> owner, DownloadTask task, std::optional<DownloadError> error);
    void deliverSuccess(const DownloadTask& task);
    void deliverError(const DownloadTask& task, const DownloadError& error);

    const DownloadLimits limits_;
    SuccessHandler onSuccess_;
    ErrorHandler onError_;

    /// Points at this downloader while it lives; results posted to the main thread hold it weakly and
    /// are dropped once it is gone. Only the main thread dereferences it.
    std::shared_ptr<Downloader*> liveness_;

#ifdef __EMSCRIPTEN__
    /// The browser's fetches in flight; the browser calls back on the main thread, between frames.
    struct Fetch;
    std::vector<std::unique_ptr<Fetch>> fetches_;
    static void onFetched(void* fetch);
    void finishFetch(Fetch* fetch, std::optional<DownloadError> error);
#else
    std::mutex mutex_;
    std::vector<DownloadTask> incoming_;
    bool stopping_ = false;

    /// libcurl's multi handle; curl_multi_wakeup is the one call made on it from the main thread.
    void* multi_ = nullptr;
    std::thread worker_;
#endif
};

} // namespace engine
