#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hanatama {

/// The file at the top of an asset tree that lists every other file of it as the build made it, one
/// line each: "<xxh3-64 hash, 16 hex digits> <size in bytes> <path under the root>".
inline constexpr const char* kAssetManifestFile = "manifest.txt";

struct AssetFile {
    /// Under the root, with '/' between folders.
    std::string path;
    std::uintmax_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const AssetFile&) const = default;
};

/// Every regular file under `root` but the manifest, sorted by path; false with `error` when one
/// cannot be read.
bool listAssetTree(const std::filesystem::path& root, std::vector<AssetFile>& files, std::string& error);

/// Writes the manifest of the tree into it; a manifest of the same text is left untouched, so the
/// build does not see it change. False with `error`.
bool writeAssetManifest(const std::filesystem::path& root, std::string& error);

/// How the tree differs from its manifest, one text per damaged file ("res/ShopLayer.csb is
/// missing"), or that the manifest itself is missing or malformed. Empty when the tree is whole;
/// files the manifest does not list are left alone.
std::vector<std::string> checkAssetTree(const std::filesystem::path& root);

} // namespace hanatama
