/*
 * Turns file names into full paths, reads whole files and settles where saved data goes. Both
 * readers resolve the name through fullPathForFilename() and hand the result to readWhole(), with
 * an empty path standing for "not found" all the way. Lookups go to the disk on each call, so a
 * new asset root or search path takes effect at once.
 */
#include "engine/io/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty path stays empty: a slash would turn an unset folder into the file system root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A file of zero bytes gives an empty container, not an empty optional.
template <class Container> std::optional<Container> readWhole(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return data;
}

} // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(std::string root) {
    // Absolute, so the full paths handed out stay valid as names of their own.
    std::error_code ec;
    // Dots are resolved in the text alone: /srv/game/../data ends up as /srv/data/. If making the
    // path absolute fails, the root is kept as given.
    fs::path absolute = root.empty() ? fs::path(root) : fs::absolute(root, ec);
    assetRoot_ = withSlash(ec ? root : absolute.lexically_normal().string());
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

void FileUtils::addSearchPath(std::string path) {
    searchPaths_.push_back(std::move(path));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    fs::path given(name);
    if (given.is_absolute()) {
        return isRegularFile(given) ? name : std::string();
    }
    // With root /srv/game/, search path hd and name a.png, /srv/game/hd/a.png is tried first and
    // /srv/game/a.png last.
    for (const std::string& dir : searchPaths_) {
        fs::path base = fs::path(dir).is_absolute() ? fs::path(dir) : fs::path(assetRoot_) / dir;
        fs::path candidate = base / given;
        if (isRegularFile(candidate)) {
            return candidate.string();
        }
    }
    fs::path atRoot = fs::path(assetRoot_) / given;
    return isRegularFile(atRoot) ? atRoot.string() : std::string();
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    return readWhole<std::string>(fullPathForFilename(name));
}

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    auto text = readWhole<std::string>(fullPathForFilename(name));
    if (!text) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::string FileUtils::getWritablePath() {
    // Worked out once and kept, so a later setApplicationName() changes nothing. After
    // setWritablePath() with an empty path the next call works it out again.
    if (writablePath_.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        fs::path base =
            xdg && *xdg ? fs::path(xdg) : fs::path(home && *home ? home : "/tmp") / ".local/share";
        writablePath_ = withSlash((base / applicationName_).string());
    }
    std::error_code ec;
    // Runs on each call, so a folder removed meanwhile comes back; the path is returned even when
    // this fails.
    fs::create_directories(writablePath_, ec);
    return writablePath_;
}

void FileUtils::setWritablePath(std::string path) {
    writablePath_ = withSlash(std::move(path));
}

} // namespace engine
