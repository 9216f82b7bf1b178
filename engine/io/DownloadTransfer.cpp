/*
 * Downloads one URL into a temporary file and renames it over the target only after every check
 * has passed, so a failed download leaves the old target in place. The constructor prepares the
 * file and the curl handle, recording any problem in setupError_. While the transfer runs, curl
 * feeds write(), which counts bytes and notes why it stopped. finish() then takes curl's result,
 * judges it through check(), and either moves the file into place or deletes it.
 */
#include "engine/io/DownloadTransfer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

// Folds curl's many results into the few cases a caller can act on; anything not listed becomes
// TransferFailed.
DownloadErrorCode codeForResult(CURLcode result) {
    switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return DownloadErrorCode::InvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return DownloadErrorCode::ConnectionFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return DownloadErrorCode::TimedOut;
    case CURLE_HTTP_RETURNED_ERROR:
        return DownloadErrorCode::HttpStatus;
    case CURLE_PARTIAL_FILE:
        return DownloadErrorCode::Truncated;
    case CURLE_FILESIZE_EXCEEDED:
        return DownloadErrorCode::TooLarge;
    case CURLE_TOO_MANY_REDIRECTS:
        return DownloadErrorCode::TooManyRedirects;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return DownloadErrorCode::TlsFailure;
    default:
        return DownloadErrorCode::TransferFailed;
    }
}

} // namespace

DownloadTransfer::DownloadTransfer(DownloadTask task, const DownloadLimits& limits)
    : task_(std::move(task)), maxBytes_(limits.maxBytes) {
    if (task_.storagePath.empty()) {
        setupError_ = error(DownloadErrorCode::LocalFileError, "no storage path given");
        return;
    }
    // Beside the target, so the final rename stays on one file system and is atomic.
    temporaryPath_ = task_.storagePath + ".part-XXXXXX";
    // mkstemp() replaces the six X characters in place with a unique suffix, so the string
    // afterwards holds the real file name.
    int fd = mkstemp(temporaryPath_.data());
    if (fd < 0) {
        setupError_ =
            error(DownloadErrorCode::LocalFileError,
                  "cannot create a temporary file beside " + task_.storagePath + ": " + std::strerror(errno));
        // No file was made, so the path is emptied to keep discardTemporary() from unlinking
        // anything.
        temporaryPath_.clear();
        return;
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        // fdopen() takes over the descriptor only on success; here it must still be closed by
        // hand.
        close(fd);
        discardTemporary();
        setupError_ = error(DownloadErrorCode::LocalFileError, "cannot open " + temporaryPath_);
        return;
    }
    curl_ = curl_easy_init();
    if (!curl_ || !configure(limits)) {
        discardTemporary();
        // configure() records its own error, so this one covers a handle that could not be
        // created.
        if (!setupError_) {
            setupError_ = error(DownloadErrorCode::TransferFailed, "cannot set up the transfer");
        }
    }
}

DownloadTransfer::~DownloadTransfer() {
    // Does nothing after a successful finish(), which leaves no open file and no path. A transfer
    // dropped earlier has its partial file deleted.
    discardTemporary();
    if (curl_) {
        curl_easy_cleanup(curl_);
    }
}

bool DownloadTransfer::configure(const DownloadLimits& limits) {
    auto set = [this](CURLoption option, auto value) {
        return curl_easy_setopt(curl_, option, value) == CURLE_OK;
    };
    // Options are set in order and the first refusal stops the chain. Curl keeps the addresses of
    // this object and of curlMessage_, so the object must stay where it is while the handle is in
    // use.
    bool ok = set(CURLOPT_URL, task_.url.c_str()) && set(CURLOPT_PROTOCOLS_STR, "https,http,file") &&
              set(CURLOPT_REDIR_PROTOCOLS_STR, "https,http") && set(CURLOPT_FOLLOWLOCATION, 1L) &&
              set(CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects)) &&
              set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count())) &&
              set(CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count())) &&
              set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes)) &&
              set(CURLOPT_SSL_VERIFYPEER, 1L) && set(CURLOPT_SSL_VERIFYHOST, 2L) &&
              set(CURLOPT_FAILONERROR, 1L) && set(CURLOPT_NOSIGNAL, 1L) &&
              set(CURLOPT_ERRORBUFFER, curlMessage_) &&
              set(CURLOPT_WRITEFUNCTION, &DownloadTransfer::write) && set(CURLOPT_WRITEDATA, this) &&
              set(CURLOPT_PRIVATE, this);
    if (!ok) {
        setupError_ = error(DownloadErrorCode::InvalidUrl, "cannot use the URL " + task_.url);
    }
    return ok;
}

size_t DownloadTransfer::write(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<DownloadTransfer*>(self);
    size_t bytes = size * count;
    // A body without a declared length can still grow past the limit; stop it here.
    if (transfer->received_ + static_cast<std::int64_t>(bytes) > transfer->maxBytes_) {
        transfer->tooLarge_ = true;
        // Returning fewer bytes than were offered makes curl abort with a general write error; the
        // flag keeps the real reason for check().
        return 0;
    }
    if (std::fwrite(data, 1, bytes, transfer->file_) != bytes) {
        transfer->writeFailed_ = true;
        return 0;
    }
    transfer->received_ += static_cast<std::int64_t>(bytes);
    return bytes;
}

std::optional<DownloadError> DownloadTransfer::finish(CURLcode result) {
    std::optional<DownloadError> failure = check(result);
    // Runs only for a transfer that passed check(), and the file must be closed before the rename
    // below.
    if (!failure && !closeTemporary()) {
        failure = error(DownloadErrorCode::LocalFileError,
                        "cannot write " + temporaryPath_ + ": " + std::strerror(errno));
    }
    if (!failure && std::rename(temporaryPath_.c_str(), task_.storagePath.c_str()) != 0) {
        failure = error(DownloadErrorCode::LocalFileError,
                        "cannot replace " + task_.storagePath + ": " + std::strerror(errno));
    }
    if (failure) {
        discardTemporary();
    } else {
        // The temporary name no longer belongs to this object, so later clean-up must not unlink
        // it.
        temporaryPath_.clear();
    }
    return failure;
}

std::optional<DownloadError> DownloadTransfer::check(CURLcode result) {
    // The two flags come before curl's result, which would report both cases as the same write
    // error.
    if (tooLarge_) {
        return error(DownloadErrorCode::TooLarge,
                     "the body is larger than " + std::to_string(maxBytes_) + " bytes", result);
    }
    if (writeFailed_) {
        return error(DownloadErrorCode::LocalFileError, "cannot write " + temporaryPath_, result);
    }
    if (result != CURLE_OK) {
        // The error buffer usually says more than the generic text, but curl may leave it empty.
        return error(codeForResult(result), curlMessage_[0] ? curlMessage_ : curl_easy_strerror(result),
                     result);
    }
    // File URLs have no status; everything else must end on a 2xx answer.
    const char* scheme = nullptr;
    curl_easy_getinfo(curl_, CURLINFO_SCHEME, &scheme);
    bool isFile = scheme && strcasecmp(scheme, "file") == 0;
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    // FAILONERROR already turns statuses from 400 up into a curl error, so this catches the rest,
    // such as a 304 or a redirect that was not followed.
    if (!isFile && (status < 200 || status > 299)) {
        return error(DownloadErrorCode::HttpStatus, "the server answered " + std::to_string(status));
    }
    curl_off_t announced = -1;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // Curl gives -1 when no length was announced, and the comparison is then skipped. With 1000
    // announced and 600 received, the download counts as truncated.
    if (announced >= 0 && announced != received_) {
        return error(DownloadErrorCode::Truncated, "received " + std::to_string(received_) + " of " +
                                                       std::to_string(announced) + " announced bytes");
    }
    return std::nullopt;
}

bool DownloadTransfer::closeTemporary() {
    // Ownership leaves file_ first, so discardTemporary() cannot close the same stream again.
    std::FILE* file = std::exchange(file_, nullptr);
    if (!file) {
        return false;
    }
    // Flushed to the disk before the rename, so a crash right after it cannot leave an empty target.
    bool ok = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // fclose() stands first so that the stream is closed even when flushing failed; either failure
    // makes the result false.
    return std::fclose(file) == 0 && ok;
}

// Can be called repeatedly and at any stage, because each resource is forgotten once it is
// released.
void DownloadTransfer::discardTemporary() {
    if (file_) {
        std::fclose(std::exchange(file_, nullptr));
    }
    if (!temporaryPath_.empty()) {
        unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

DownloadError DownloadTransfer::error(DownloadErrorCode code, std::string what, CURLcode result) const {
    DownloadError e;
    e.code = code;
    e.transferCode = static_cast<int>(result);
    // Setup errors can occur before a handle exists; httpStatus then keeps its default of 0.
    if (curl_) {
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &e.httpStatus);
    }
    e.message = "download " + task_.url + ": " + what;
    return e;
}

} // namespace engine
