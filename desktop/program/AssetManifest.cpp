/*
 * Describes an asset tree as sorted text and later compares the tree with that text. Writing lists
 * and hashes the files, formats them and stores the result at the root. Checking goes the other
 * way: it parses each stored line and looks up that file on disk. The formatter and the line
 * parser must therefore agree on the layout.
 */
#include "AssetManifest.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <xxhash.h>

namespace hanatama {

namespace fs = std::filesystem;

namespace {

// Hashes in 64 KiB pieces, so a large file is never held whole in memory. Null when the file
// cannot be opened or a read breaks off.
std::optional<std::uint64_t> hashFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
    XXH3_64bits_reset(state.get());
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and sets the fail state, yet its bytes still count,
        // hence gcount: 150000 bytes arrive as 65536, 65536 and 18928.
        XXH3_64bits_update(state.get(), buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return XXH3_64bits_digest(state.get());
}

std::string formatManifest(const std::vector<AssetFile>& files) {
    std::string text =
        "# Every file of this asset tree as the build made it: xxh3-64 hash, size in bytes, path.\n"
        "# The game checks the tree against it at start; the build writes it.\n";
    for (const AssetFile& f : files) {
        char head[64];
        // Zero padding keeps the hash at the 16 digits parseLine insists on. The longest head is
        // 38 characters, which fits the buffer.
        std::snprintf(head, sizeof head, "%016" PRIx64 " %ju ", f.hash, f.size);
        text += head + f.path + "\n";
    }
    return text;
}

std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Null when the line is not "<hash> <size> <path>".
std::optional<AssetFile> parseLine(const std::string& line) {
    std::istringstream in(line);
    std::string hash;
    AssetFile file;
    // Taking exactly one space after the size leaves the rest of the line as the path, so a path
    // may contain spaces.
    if (!(in >> hash >> file.size) || hash.size() != 16 || in.get() != ' ') {
        return std::nullopt;
    }
    std::getline(in, file.path);
    char* end = nullptr;
    file.hash = std::strtoull(hash.c_str(), &end, 16);
    // strtoull stops at the first character that is not a hex digit, so anything left over means
    // the hash is malformed.
    if (*end != '\0' || file.path.empty()) {
        return std::nullopt;
    }
    return file;
}

} // namespace

bool listAssetTree(const fs::path& root, std::vector<AssetFile>& files, std::string& error) {
    files.clear();
    std::error_code ec;
    // A tree assembled from links to another (the career simulator's, with other tables) is listed whole.
    const auto options = fs::directory_options::follow_directory_symlink;
    for (fs::recursive_directory_iterator it(root, options, ec), end; !ec && it != end; it.increment(ec)) {
        // The manifest cannot list itself, since its own hash would change its text.
        if (!it->is_regular_file(ec) || it->path() == root / kAssetManifestFile) {
            continue;
        }
        std::optional<std::uint64_t> hash = hashFile(it->path());
        if (!hash) {
            error = it->path().string() + ": cannot be read";
            return false;
        }
        files.push_back({it->path().lexically_relative(root).generic_string(), it->file_size(ec), *hash});
    }
    if (ec) {
        error = root.string() + ": " + ec.message();
        return false;
    }
    // Directory iteration has no fixed order; sorting makes equal trees give equal text, which
    // writeAssetManifest relies on when it compares.
    std::sort(files.begin(), files.end(),
              [](const AssetFile& a, const AssetFile& b) { return a.path < b.path; });
    return true;
}

bool writeAssetManifest(const fs::path& root, std::string& error) {
    std::vector<AssetFile> files;
    if (!listAssetTree(root, files, error)) {
        return false;
    }
    const std::string text = formatManifest(files);
    const fs::path path = root / kAssetManifestFile;
    // A manifest that cannot be read gives null, which equals no text, so it is written anew.
    if (readText(path) == text) {
        return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, so that an error in writing out the last buffered bytes is caught
    // too.
    out.close();
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

std::vector<std::string> checkAssetTree(const fs::path& root) {
    const std::optional<std::string> text = readText(root / kAssetManifestFile);
    // Without a manifest there is nothing to compare, so this is the only fault returned; later
    // faults are collected and the check goes on.
    if (!text) {
        return {std::string(kAssetManifestFile) + " is missing: the tree was not built whole"};
    }
    std::vector<std::string> faults;
    std::istringstream lines(*text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counts skipped lines too, so the number reported matches the one an editor shows.
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::optional<AssetFile> listed = parseLine(line);
        if (!listed) {
            faults.push_back(std::string(kAssetManifestFile) + " line " + std::to_string(number) +
                             " is not \"<hash> <size> <path>\"");
            continue;
        }
        const fs::path path = root / listed->path;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            faults.push_back(listed->path + " is missing");
            continue;
        }
        // The size is compared first, so a truncated file is reported without being hashed. A file
        // of the right size that cannot be read has no hash, which differs from the listed one,
        // and so is reported as damaged.
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec || size != listed->size) {
            faults.push_back(listed->path + " has " + std::to_string(size) + " bytes instead of " +
                             std::to_string(listed->size));
        } else if (hashFile(path) != listed->hash) {
            faults.push_back(listed->path + " is damaged: its content differs from the build's");
        }
    }
    return faults;
}

} // namespace hanatama
