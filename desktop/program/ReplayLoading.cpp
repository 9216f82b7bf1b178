/*
 * Turns a replay file into a decoded replay in stages, each of which ends early with a reason that
 * begins with the path, and manages the temporary folder for what a playback writes.
 */
#include "ReplayLoading.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hanatama {

namespace {

// Far above any game; a larger file is refused before it is read.
constexpr std::uintmax_t kMaxReplayBytes = 64u << 20;

} // namespace

std::optional<Replay> loadReplay(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxReplayBytes) {
        error = path + ": " + std::to_string(size) + " bytes is too large for a replay";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ReplayReadResult read = decodeReplay(bytes.str());
    if (!read.error.empty()) {
        error = path + ": " + read.error;
        return std::nullopt;
    }
    // `read.replay` is a member of a local, which a plain return would copy with all its steps.
    return std::move(read.replay);
}

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "hanatama-replay-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in `pattern`, so the path is taken only after
    // it succeeds; otherwise `path_` stays empty and the destructor removes nothing.
    if (!ec && mkdtemp(pattern.data())) {
        path_ = pattern + "/";
    }
}

ScratchFolder::~ScratchFolder() {
    if (!path_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

} // namespace hanatama
