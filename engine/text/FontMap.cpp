/*
 * Turns font names into a font file and face index, using a JSON map that is read on first need.
 * Lookups go through `loadDefaultIfNeeded`, which finds the map file and passes it on to
 * `loadFromFile` and then `loadFromString`. `loaded_` is the state they share: once it is set, by
 * a load or by `clear`, the default map is not looked for again.
 */
#include "engine/text/FontMap.h"

#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"

#include <algorithm>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <tuple>

namespace engine {

namespace {

// The checks run left to right, so an element is touched only once the array and its length are
// known to fit. `out` is written only on success. ["a.ttf", 0] passes; ["a.ttf"] and ["a.ttf", -1]
// do not.
bool readFace(const rapidjson::Value& v, FontFace& out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsString() || !v[1].IsInt() || v[1].GetInt() < 0) {
        return false;
    }
    out = {v[0].GetString(), v[1].GetInt()};
    return true;
}

} // namespace

FontFace FontMap::builtInSystemFace() {
    return {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0};
}

FontMap& FontMap::shared() {
    static auto* instance = new FontMap();
    return *instance;
}

void FontMap::loadDefaultIfNeeded() {
    if (loaded_) {
        return;
    }
    FileUtils& files = FileUtils::shared();
    std::string path = files.fullPathForFilename("fonts/fontmap.json");
    if (path.empty()) {
        path = files.fullPathForFilename("fontmap.json");
    }
    if (path.empty()) {
        // Looked for again next time: the search paths may not be set yet.
        LoadFailures::report(
            LoadKind::FontMap, "fontmap.json",
            "font map fontmap.json: not found under the asset root's fonts folder nor in the "
            "search paths; texts use the system face");
        return;
    }
    // Set before the load, so a map that is found but broken is read and reported once, not at
    // every lookup.
    loaded_ = true;
    std::string error;
    if (!loadFromFile(path, &error)) {
        LoadFailures::report(LoadKind::FontMap, path, error + "; texts use the system face");
    }
}

bool FontMap::loadFromFile(const std::string& fullPath, std::string* error) {
    std::optional<std::string> text = FileUtils::shared().getStringFromFile(fullPath);
    if (!text) {
        if (error) {
            *error = "font map " + fullPath + ": cannot be read";
        }
        return false;
    }
    return loadFromString(*text, fullPath, error);
}

// Parses into locals and stores them only when the whole document is valid, so a failed load
// leaves the previous map in force. Both members are optional: {} is valid and empties the map.
// `error` may be null.
bool FontMap::loadFromString(const std::string& json, const std::string& fileName, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = "font map " + fileName + ": " + why;
        }
        return false;
    };
    rapidjson::Document doc;
    // Iterative: a map nesting arrays a million deep must not overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError()) {
        return fail("offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                    rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) {
        return fail("the document is not an object; write { \"fonts\": {...}, \"system\": [path, index] }");
    }
    std::unordered_map<std::string, FontFace> faces;
    if (doc.HasMember("fonts")) {
        const rapidjson::Value& fonts = doc["fonts"];
        if (!fonts.IsObject()) {
            return fail("\"fonts\" is not an object of font name to [path, index]");
        }
        for (auto it = fonts.MemberBegin(); it != fonts.MemberEnd(); ++it) {
            FontFace face;
            if (!readFace(it->value, face)) {
                return fail("font \"" + std::string(it->name.GetString()) +
                            "\" is not [path, index] with a face index >= 0");
            }
            // A name listed twice keeps its last face.
            faces[it->name.GetString()] = face;
        }
    }
    std::optional<FontFace> system;
    if (doc.HasMember("system")) {
        FontFace face;
        if (!readFace(doc["system"], face)) {
            return fail("\"system\" is not [path, index] with a face index >= 0");
        }
        system = face;
    }
    faces_ = std::move(faces);
    system_ = system;
    loaded_ = true;
    return true;
}

// Counts as loaded, so the default file is not read afterwards and the system face is the built-in
// one.
void FontMap::clear() {
    faces_.clear();
    system_.reset();
    loaded_ = true;
}

FontFace FontMap::getSystemFace() {
    loadDefaultIfNeeded();
    return system_ ? *system_ : builtInSystemFace();
}

// The system face comes first, then each other mapped face once, however many names share it. The
// rest are sorted because the hash map's order is unspecified and the first face that opens is the
// one used.
std::vector<FontFace> FontMap::getFallbackFaces() {
    std::vector<FontFace> mapped;
    // Fetched before the loop because this call may load the map that fills `faces_`.
    const FontFace system = getSystemFace();
    for (const auto& [name, face] : faces_) {
        if (!(face == system) && std::find(mapped.begin(), mapped.end(), face) == mapped.end()) {
            mapped.push_back(face);
        }
    }
    std::sort(mapped.begin(), mapped.end(), [](const FontFace& a, const FontFace& b) {
        return std::tie(a.path, a.index) < std::tie(b.path, b.index);
    });
    mapped.insert(mapped.begin(), system);
    return mapped;
}

// Tries the map, then a font file of that name (face 0), then the system face, so an unknown name
// still gets a face. An empty name skips the file search but can still be a key in the map.
FontFace FontMap::resolve(const std::string& fontName) {
    loadDefaultIfNeeded();
    if (auto it = faces_.find(fontName); it != faces_.end()) {
        return it->second;
    }
    if (!fontName.empty()) {
        std::string path = FileUtils::shared().fullPathForFilename(fontName);
        if (!path.empty()) {
            return {path, 0};
        }
    }
    return getSystemFace();
}

} // namespace engine
