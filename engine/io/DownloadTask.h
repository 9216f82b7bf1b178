#pragma once

#include <string>

namespace engine {

/// One file to fetch. Handed back unchanged to the success and error handlers.
struct DownloadTask {
    /// https, http or file; redirects may lead to https or http only.
    std::string url;
    /// The file replaced on success; its folder must exist.
    std::string storagePath;
    /// The caller's own tag, so one handler can tell several tasks apart.
    std::string identifier;
};

} // namespace engine
