// The browser's downloader: the same contract as the desktop's, on the browser's own transfers. They run
// beside the frames and call back on the main thread between them; results still go through the main
// thread's queue, so handlers run inside a frame as they do on the desktop.
#include "engine/base/MainThreadQueue.h"
#include "engine/io/Downloader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <unistd.h>

namespace engine {

struct Downloader::Fetch {
    DownloadTask task;
    /// Null once the downloader has let go of it: the browser's late answer is then dropped.
    Downloader* owner = nullptr;
    emscripten_fetch_t* handle = nullptr;
    double startedMs = 0;
};

namespace {

bool hasWebScheme(const std::string& url) {
    auto starts = [&](const char* scheme) {
        const std::size_t n = std::strlen(scheme);
        return url.size() > n && std::equal(scheme, scheme + n, url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return starts("https://") || starts("http://");
}

DownloadError failure(const DownloadTask& task, DownloadErrorCode code, long status,
                      const std::string& what) {
    return DownloadError{code, status, 0, "download " + task.url + ": " + what};
}

// Beside the target, so the rename stays on one file system; the target changes only on success.
std::optional<DownloadError> store(const DownloadTask& task, const char* data, std::size_t size) {
    std::string temporary = task.storagePath + ".part-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return failure(task, DownloadErrorCode::LocalFileError, 200,
                       "cannot create a temporary file beside " + task.storagePath + ": " +
                           std::strerror(errno));
    }
    bool ok = true;
    for (std::size_t written = 0; ok && written < size;) {
        const ssize_t n = write(fd, data + written, size - written);
        ok = n > 0;
        written += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), task.storagePath.c_str()) != 0) {
        unlink(temporary.c_str());
        return failure(task, DownloadErrorCode::LocalFileError, 200, "cannot write " + task.storagePath);
    }
    return std::nullopt;
}

} // namespace

Downloader::Downloader(DownloadLimits limits)
    : limits_(limits), liveness_(std::make_shared<Downloader*>(this)) {}

Downloader::~Downloader() {
    for (std::unique_ptr<Fetch>& fetch : fetches_) {
        fetch->owner = nullptr; // closing an unfinished fetch calls its error handler at once
        emscripten_fetch_close(fetch->handle);
    }
    liveness_.reset();
}

void Downloader::download(DownloadTask task) {
    if (!hasWebScheme(task.url)) {
        DownloadError error = failure(task, DownloadErrorCode::InvalidUrl, 0,
                                      "only http and https addresses open in a browser");
        post(liveness_, std::move(task), std::move(error));
        return;
    }
    auto fetch = std::make_unique<Fetch>();
    fetch->task = std::move(task);
    fetch->owner = this;
    fetch->startedMs = emscripten_get_now();
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeout.count());
    attributes.userData = fetch.get();
    attributes.onsuccess = [](emscripten_fetch_t* handle) { onFetched(handle); };
    attributes.onerror = [](emscripten_fetch_t* handle) { onFetched(handle); };
    Fetch* started = fetch.get();
    fetches_.push_back(std::move(fetch));
    started->handle = emscripten_fetch(&attributes, started->task.url.c_str());
}

void Downloader::onFetched(void* handlePointer) {
    auto* handle = static_cast<emscripten_fetch_t*>(handlePointer);
    auto* fetch = static_cast<Fetch*>(handle->userData);
    if (!fetch->owner) {
        return; // cancelled by the downloader's end; it closes the fetch itself
    }
    const DownloadTask& task = fetch->task;
    const long status = handle->status;
    std::optional<DownloadError> error;
    if (status == 0) {
        const bool late = emscripten_get_now() - fetch->startedMs >=
                          static_cast<double>(fetch->owner->limits_.totalTimeout.count());
        error =
            late ? failure(task, DownloadErrorCode::TimedOut, 0, "no answer in time")
                 : failure(task, DownloadErrorCode::ConnectionFailed, 0, "the server could not be reached");
    } else if (status < 200 || status > 299) {
        error = failure(task, DownloadErrorCode::HttpStatus, status,
                        "the server answered " + std::to_string(status));
    } else if (static_cast<std::int64_t>(handle->numBytes) > fetch->owner->limits_.maxBytes) {
        error =
            failure(task, DownloadErrorCode::TooLarge, status,
                    "the body is larger than " + std::to_string(fetch->owner->limits_.maxBytes) + " bytes");
    } else {
        error = store(task, handle->data, static_cast<std::size_t>(handle->numBytes));
    }
    fetch->owner->finishFetch(fetch, std::move(error));
}

void Downloader::finishFetch(Fetch* fetch, std::optional<DownloadError> error) {
    auto found = std::find_if(fetches_.begin(), fetches_.end(),
                              [fetch](const std::unique_ptr<Fetch>& f) { return f.get() == fetch; });
    std::unique_ptr<Fetch> done = std::move(*found);
    fetches_.erase(found);
    emscripten_fetch_close(done->handle);
    post(liveness_, std::move(done->task), std::move(error));
}

} // namespace engine
