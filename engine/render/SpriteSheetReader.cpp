/*
 * Turns the text of a property-list sprite sheet into plain frame records, or into one message
 * saying why the sheet was refused. The parsed tree is walked from its top dict to "frames", where
 * each entry passes through a reader that looks a key up under either of two spellings and checks
 * brace strings against a shape. The helpers report failure through empty optionals and complaint
 * strings, and the entry point puts the sheet and frame names in front. Nothing is kept between
 * calls.
 */
#include "engine/render/SpriteSheetReader.h"

#include "engine/render/PropertyList.h"

#include <charconv>
#include <cmath>
#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif
#include <optional>

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
// The browser's C++ library has no floating-point from_chars: the same grammar through strtof, which
// the default "C" locale reads as from_chars does (no leading '+', no spaces, no hexadecimal).
std::from_chars_result readFloat(const char* first, const char* last, float& value) {
    const char* end = first;
    // The test for '\0' comes before strchr because strchr also finds the terminator of its own
    // list and would accept a zero byte.
    while (end < last && *end != '\0' && std::strchr("0123456789.eE+-", *end) &&
           (end > first || *end != '+')) {
        ++end;
    }
    // strtof needs a terminated string, which a slice of a larger text is not, so it reads a copy.
    // `stop` points into that copy and is turned back into an offset from `first`.
    const std::string digits(first, end);
    char* stop = nullptr;
    errno = 0;
    const float read = std::strtof(digits.c_str(), &stop);
    if (stop == digits.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {first + (stop - digits.c_str()), std::errc::result_out_of_range};
    }
    value = read;
    return {first + (stop - digits.c_str()), std::errc()};
}
#else
std::from_chars_result readFloat(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#endif

// Reads the numbers of a brace string such as "{{1,2},{3,4}}" or "{5,-6}"; the braces must nest as
// `shape` shows, with the digits replaced by 'n'.
std::optional<std::vector<float>> readBraced(std::string_view text, std::string_view shape) {
    // Walks the shape one character at a time: braces and commas must match exactly, and each 'n'
    // consumes one number. With shape "{n,n}", "{ 5, -6 }" gives 5 and -6, since blanks are
    // skipped before every token. A caller that gets a value can index it without checking, as
    // there is one number for each 'n'.
    std::vector<float> numbers;
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
            ++i;
        }
    };
    for (char expected : shape) {
        skipSpaces();
        if (i >= text.size()) {
            return std::nullopt;
        }
        if (expected != 'n') {
            if (text[i] != expected) {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        float value = 0;
        auto [end, ec] = readFloat(text.data() + i, text.data() + text.size(), value);
        // from_chars accepts "inf" and "nan", so a successful read still has to be checked for
        // being finite.
        if (ec != std::errc() || !std::isfinite(value)) {
            return std::nullopt;
        }
        numbers.push_back(value);
        i = static_cast<std::size_t>(end - text.data());
    }
    skipSpaces();
    // Text after the closing brace, as in "{1,2}x", fails the whole string.
    if (i != text.size()) {
        return std::nullopt;
    }
    return numbers;
}

// The first spelling wins when both are present. `used` receives the second even when neither is
// found, so it is meaningful only with a non-null result, which points into `dict`.
const PlistValue* findEither(const PlistValue& dict, std::string_view a, std::string_view b,
                             std::string& used) {
    if (const PlistValue* v = dict.find(a)) {
        used = a;
        return v;
    }
    used = b;
    return dict.find(b);
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Reads one frame dict into `out`; returns the complaint, or empty when the frame is good.
std::string readFrame(const std::string& name, const PlistValue& dict, SheetFrame& out) {
    if (!dict.isDict()) {
        return "is a <" + dict.kind + ">, not a <dict>";
    }
    out.name = name;
    std::string key;
    const PlistValue* rect = findEither(dict, "frame", "textureRect", key);
    if (!rect) {
        return "has no \"frame\" (or \"textureRect\"); give it as {{x,y},{w,h}}";
    }
    auto r = rect->kind == "string" ? readBraced(rect->text, "{{n,n},{n,n}}") : std::nullopt;
    // The test for an empty optional must stay first, as the others dereference it. A zero width
    // or height passes.
    if (!r || (*r)[2] < 0 || (*r)[3] < 0) {
        return "has " + key + " " + quoted(rect->text) + "; write {{x,y},{w,h}} with x, y, w, h >= 0";
    }
    if ((*r)[0] < 0 || (*r)[1] < 0) {
        return "has " + key + " " + quoted(rect->text) + " starting outside the texture";
    }
    out.rect = Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);

    if (const PlistValue* rotated = findEither(dict, "rotated", "textureRotated", key)) {
        if (rotated->kind != "true" && rotated->kind != "false") {
            return "has " + key + " as <" + rotated->kind + ">; write <true/> or <false/>";
        }
        out.rotated = rotated->kind == "true";
    }
    if (const PlistValue* offset = findEither(dict, "offset", "spriteOffset", key)) {
        auto o = offset->kind == "string" ? readBraced(offset->text, "{n,n}") : std::nullopt;
        if (!o) {
            return "has " + key + " " + quoted(offset->text) + "; write {x,y}";
        }
        out.offset = Vec2((*o)[0], (*o)[1]);
    }
    // Set before the lookup, so a frame without a source size counts as untrimmed: a 30 x 20 rect
    // gives a 30 x 20 source. It depends on `out.rect` having been filled above.
    out.sourceSize = out.rect.size;
    if (const PlistValue* source = findEither(dict, "sourceSize", "spriteSourceSize", key)) {
        auto s = source->kind == "string" ? readBraced(source->text, "{n,n}") : std::nullopt;
        if (!s || (*s)[0] < 0 || (*s)[1] < 0) {
            return "has " + key + " " + quoted(source->text) + "; write {w,h} with w, h >= 0";
        }
        out.sourceSize = Size((*s)[0], (*s)[1]);
    }
    return {};
}

} // namespace

SheetParseResult parseSpriteSheet(std::string_view xml, const std::string& fileName) {
    SheetParseResult result;
    const std::string prefix = "sheet " + fileName + ": ";
    std::string error;
    // `root` owns the tree that all the pointers below lead into; what goes into the result is
    // copied out as strings and numbers.
    std::unique_ptr<PlistValue> root = parsePropertyList(xml, error);
    if (!root) {
        result.error = prefix + error;
        return result;
    }
    if (!root->isDict()) {
        result.error =
            prefix + "the top value is a <" + root->kind + ">; a sheet is a <dict> with \"frames\"";
        return result;
    }
    const PlistValue* frames = root->find("frames");
    if (!frames || !frames->isDict()) {
        result.error =
            prefix + "no \"frames\" <dict>; a sheet's top <dict> holds \"frames\" and \"metadata\"";
        return result;
    }
    for (const auto& [name, value] : frames->entries) {
        // A fresh frame for each entry, so an optional key missing here can't inherit the previous
        // frame's value.
        SheetFrame frame;
        std::string complaint = readFrame(name, value, frame);
        if (!complaint.empty()) {
            // One bad frame rejects the sheet. The frames already read are dropped, so a caller
            // never sees half a sheet.
            result.frames.clear();
            result.error = prefix + "frame " + quoted(name) + " " + complaint;
            return result;
        }
        result.frames.push_back(std::move(frame));
    }
    // Metadata is optional: when it or its texture name is missing or of another kind, the name
    // stays empty and the sheet is still good.
    if (const PlistValue* metadata = root->find("metadata"); metadata && metadata->isDict()) {
        if (const PlistValue* texture = metadata->find("textureFileName");
            texture && texture->kind == "string") {
            result.textureFileName = texture->text;
        }
    }
    return result;
}

} // namespace engine
