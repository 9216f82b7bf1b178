#pragma once

#include "ReplayFile.h"

#include <optional>
#include <string>

namespace hanatama {

/// A replay file read, checked and decoded; none with the reason in `error` (naming the file).
std::optional<Replay> loadReplay(const std::string& path, std::string& error);

/// A fresh folder of its own under the temporary folder, removed with everything in it at the end:
/// a replay's save, configuration copies and host logs go there, never into a player's folder.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// With a trailing slash; empty when it could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace hanatama
