#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Finds and reads the game's files. Relative search paths are resolved against the asset root; a name
/// is found in the first search path that holds it. The writable folder holds what the game saves.
class FileUtils {
public:
    static FileUtils& shared();

    /// A relative root is taken from the current folder, so found paths are absolute.
    void setAssetRoot(std::string root);
    const std::string& getAssetRoot() const { return assetRoot_; }
    /// Replaces the list.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of a file found through the search paths (an absolute name is taken as it is),
    /// or empty when no search path has it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    /// The whole file found through the search paths; empty optional when missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& name) const;

    /// Ends with '/'. On the desktop $XDG_DATA_HOME/<application> (or ~/.local/share/<application>),
    /// made on first use.
    std::string getWritablePath();
    void setWritablePath(std::string path);
    void setApplicationName(std::string name) { applicationName_ = std::move(name); }

private:
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string applicationName_ = "game";
};

} // namespace engine
