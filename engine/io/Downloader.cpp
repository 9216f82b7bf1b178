#include "engine/io/Downloader.h"

#include "engine/io/DownloadTransfer.h"

#include <curl/curl.h>
#include <map>

namespace engine {

namespace {

// curl_global_init is not thread-safe; every downloader goes through here first.
void initialiseCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// How long the worker sleeps when nothing wakes it; curl shortens it when its own timers need it.
constexpr int idlePollMilliseconds = 1000;

} // namespace

// The thread starts last, because run() reads limits_ and multi_ without a lock. If
// curl_multi_init() fails there is no thread, and download() reports each task as an error
// instead.
Downloader::Downloader(DownloadLimits limits)
    : limits_(limits), liveness_(std::make_shared<Downloader*>(this)) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (multi_) {
        worker_ = std::thread([this, owner = std::weak_ptr<Downloader*>(liveness_)] { run(owner); });
    }
}

Downloader::~Downloader() {
    if (multi_) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Cuts short a poll that could otherwise hold up join() for as long as a second.
        curl_multi_wakeup(multi_);
        // The worker must be gone before curl_multi_cleanup(), since its last act is to remove
        // handles from multi_.
        worker_.join();
        curl_multi_cleanup(multi_);
    }
    // Results already queued for the main thread find the token expired and do nothing.
    liveness_.reset();
}

void Downloader::download(DownloadTask task) {
    if (!multi_) {
        // Built before the task is moved from, as it needs the URL.
        std::string message = "download " + task.url + ": libcurl could not start";
        post(liveness_, std::move(task),
             DownloadError{DownloadErrorCode::TransferFailed, 0, 0, std::move(message)});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(task));
    }
    // curl remembers a wake-up that arrives between polls, so a task queued just after the worker
    // emptied incoming_ makes the next poll return at once.
    curl_multi_wakeup(multi_);
}

void Downloader::run(const std::weak_ptr<Downloader*>& owner) {
    std::map<CURL*, std::unique_ptr<DownloadTransfer>> active;
    for (;;) {
        std::vector<DownloadTask> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                break;
            }
            // Swapping keeps the lock short: the transfers are set up after it is released.
            fresh.swap(incoming_);
        }
        for (DownloadTask& task : fresh) {
            auto transfer = std::make_unique<DownloadTransfer>(std::move(task), limits_);
            if (transfer->setupError()) {
                post(owner, transfer->task(), transfer->setupError());
                continue;
            }
            curl_multi_add_handle(multi_, transfer->handle());
            active.emplace(transfer->handle(), std::move(transfer));
        }

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            auto found = active.find(message->easy_handle);
            if (found == active.end()) {
                continue;
            }
            curl_multi_remove_handle(multi_, found->first);
            std::optional<DownloadError> error = found->second->finish(message->data.result);
            post(owner, found->second->task(), std::move(error));
            active.erase(found);
        }
        curl_multi_poll(multi_, nullptr, 0, idlePollMilliseconds, nullptr);
    }

    // Cancelled: the transfers stop here, their temporary files go with them, and nothing is reported.
    for (auto& [handle, transfer] : active) {
        // curl wants an easy handle out of the multi handle before it is cleaned up; the transfers
        // themselves die with `active` when run() returns.
        curl_multi_remove_handle(multi_, handle);
    }
}

} // namespace engine
