#pragma once

#include <string>

namespace engine {

enum class DownloadErrorCode {
    /// Malformed URL, or the URL or a redirect uses a scheme other than https, http or file.
    InvalidUrl,
    /// Name resolution or the connection failed (refused, unreachable).
    ConnectionFailed,
    /// The connect or the total time-out passed.
    TimedOut,
    /// The server answered with a status outside 2xx; see httpStatus.
    HttpStatus,
    /// Fewer bytes arrived than the response announced.
    Truncated,
    /// The body is larger than the downloader's limit.
    TooLarge,
    TooManyRedirects,
    /// The TLS handshake or the certificate check failed.
    TlsFailure,
    /// The temporary file could not be created, written or moved over the target.
    LocalFileError,
    /// Any other transfer failure; see transferCode.
    TransferFailed,
};

struct DownloadError {
    DownloadErrorCode code = DownloadErrorCode::TransferFailed;
    /// The last HTTP status seen, 0 when there was none (file URLs, no answer).
    long httpStatus = 0;
    /// libcurl's result code, 0 when the transfer itself succeeded.
    int transferCode = 0;
    /// Human-readable, names the URL or the file concerned.
    std::string message;
};

} // namespace engine
