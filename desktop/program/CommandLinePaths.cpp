/*
 * Tries out the output paths before a run and reports the first that fails, in the order data
 * folder, shots, screenshot, summary; folders made before a refusal stay.
 */
#include "CommandLinePaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace hanatama {

namespace {

std::string refused(const char* option, const std::string& value, const std::string& reason) {
    return std::string(option) + " " + value + ": " + reason;
}

std::string makeFolder(const char* option, const std::string& value, const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that already exists is no error, so a second run with the same paths passes.
    std::filesystem::create_directories(folder, ec); // a file in the way is an error too
    return ec ? refused(option, value, "cannot make the folder: " + ec.message()) : std::string();
}

} // namespace

std::string prepareCommandLinePaths(const ProgramOptions& options) {
    if (!options.dataDir.empty()) {
        if (std::string why = makeFolder("--data-dir", options.dataDir, options.dataDir); !why.empty()) {
            return why;
        }
    }
    if (!options.shotsDir.empty()) {
        if (std::string why = makeFolder("--shots", options.shotsDir, options.shotsDir); !why.empty()) {
            return why;
        }
    }
    if (!options.screenshotPath.empty()) {
        const std::filesystem::path picture = options.screenshotPath;
        std::error_code ec;
        if (std::filesystem::is_directory(picture, ec)) {
            return refused("--screenshot", options.screenshotPath, "is a folder; name a .png file");
        }
        // A bare name such as last.png has no parent path and needs no folder.
        if (picture.has_parent_path()) {
            if (std::string why = makeFolder("--screenshot", options.screenshotPath, picture.parent_path());
                !why.empty()) {
                return why;
            }
        }
    }
    // Comes after the folders are made, so a summary inside a new --shots folder can be opened.
    // The summary's own folder is not made here, and a file that was missing is left behind empty.
    if (!options.summaryPath.empty() && options.summaryPath != "-") {
        // Appending leaves a file that is there as it is; the run truncates it when it starts writing.
        std::FILE* file = std::fopen(options.summaryPath.c_str(), "a");
        if (!file) {
            return refused("--summary", options.summaryPath, std::strerror(errno));
        }
        std::fclose(file);
    }
    return {};
}

} // namespace hanatama
