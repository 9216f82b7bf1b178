#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// An installed font face: a file and the index of the face in it (collections hold several).
struct FontFace {
    std::string path;
    long index = 0;
    bool operator==(const FontFace&) const = default;
};

/// Resolves the font file names the game asks for to installed faces (fonts/fontmap.json, see
/// docs/formats.md), so that no font needs to be copied into the game's files.
class FontMap {
public:
    static FontFace builtInSystemFace();

    static FontMap& shared();

    /// Reads fonts/fontmap.json under the asset root, else fontmap.json through the search paths, on
    /// first use (again on later uses while neither is there). Without a map every name falls back to
    /// files and the system face. A missing or broken map is reported to LoadFailures.
    void loadDefaultIfNeeded();
    /// Replaces the map with a file's; false with `error` naming the file and the entry.
    bool loadFromFile(const std::string& fullPath, std::string* error = nullptr);
    bool loadFromString(const std::string& json, const std::string& fileName, std::string* error = nullptr);
    void clear();

    /// The mapped face, else the file of that name through the search paths, else the system face.
    FontFace resolve(const std::string& fontName);
    FontFace getSystemFace();
    /// Every face the map names, the system face first, then by path and index: where a face that
    /// does not open falls back to.
    std::vector<FontFace> getFallbackFaces();

private:
    bool loaded_ = false;
    std::unordered_map<std::string, FontFace> faces_;
    std::optional<FontFace> system_;
};

} // namespace engine
