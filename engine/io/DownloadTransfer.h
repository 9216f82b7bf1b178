#pragma once

#include "engine/io/DownloadError.h"
#include "engine/io/DownloadTask.h"
#include "engine/io/Downloader.h"

#include <cstdio>
#include <curl/curl.h>
#include <optional>
#include <string>

namespace engine {

/// One task in flight: its curl handle and the temporary file that receives the body. Destroying an
/// unfinished transfer deletes the temporary file; the target is only ever touched by finish().
class DownloadTransfer {
public:
    DownloadTransfer(DownloadTask task, const DownloadLimits& limits);
    ~DownloadTransfer();
    DownloadTransfer(const DownloadTransfer&) = delete;
    DownloadTransfer& operator=(const DownloadTransfer&) = delete;

    const DownloadTask& task() const { return task_; }
    /// Null when setting up failed; setupError() then says why.
    CURL* handle() const { return curl_; }
    const std::optional<DownloadError>& setupError() const { return setupError_; }

    /// Called once curl reports the transfer done: checks it, then moves the temporary file over the
    /// target. An error means the target was left as it was.
    std::optional<DownloadError> finish(CURLcode result);

private:
    static size_t write(char* data, size_t size, size_t count, void* self);
    bool configure(const DownloadLimits& limits);
    std::optional<DownloadError> check(CURLcode result);
    bool closeTemporary();
    void discardTemporary();
    DownloadError error(DownloadErrorCode code, std::string what, CURLcode result = CURLE_OK) const;

    DownloadTask task_;
    std::int64_t maxBytes_;
    CURL* curl_ = nullptr;
    std::FILE* file_ = nullptr;
    std::string temporaryPath_;
    std::int64_t received_ = 0;
    bool tooLarge_ = false;
    bool writeFailed_ = false;
    char curlMessage_[CURL_ERROR_SIZE] = {};
    std::optional<DownloadError> setupError_;
};

} // namespace engine
