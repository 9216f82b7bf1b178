/*
 * Carries the saved values between the key-value store and a JSON document with a version, the
 * values and a checksum. Writing renders each stored value as its canonical text, puts that text
 * into the document and hashes it. Reading parses the document, refuses stray or repeated members,
 * checks each value against its key's range and renders it again the same way, so that the
 * checksum can be recomputed from the result. Reading stores nothing: it returns the entries, or
 * an error with the first problem found.
 */
#include "SaveDocument.h"

#include "Fnv1a.h"
#include "core/SavedRanges.h"
#include "core/UDManager.h"
#include "engine/io/KeyValueStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <set>

namespace hanatama {

namespace {

constexpr const char* kChecksumPrefix = "fnv1a64:";

// Each call of fnv1a continues from the hash before it, so version "2" with an entry a=1 hashes as
// "2", a line break and "a=1". The hash covers the rendered texts and not the file's bytes, so
// different spacing in the document does not change it. A change to this layout makes existing
// documents fail their check.
std::string checksumOf(std::string_view version, const SavedEntries& entries) {
    std::uint64_t hash = fnv1a(version);
    for (const auto& [key, text] : entries) {
        hash = fnv1a("\n" + key + "=" + text, hash);
    }
    // Sixteen hex digits and the closing null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    return kChecksumPrefix + std::string(hex);
}

/// Hands the reader's events on to a document, each number converted by the C++ library: correctly
/// rounded (the 309 digits of the largest points included), and a literal without a point or an
/// exponent kept whole. The JSON library's own exact conversion misbehaves on some exponents.
class ExactNumbers {
public:
    explicit ExactNumbers(rapidjson::Document& document) : document_(document) {}

    // "12" becomes an integer, while "12.0" and "1e3" become doubles, which valueText later
    // refuses for a whole-number key. Digits too many for 64 bits also fall through to readDouble,
    // so a large value without a point still reads for a fractional key.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* end = text + length;
        if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
            std::int64_t whole = 0;
            if (const auto [stop, error] = std::from_chars(text, end, whole);
                error == std::errc() && stop == end) {
                return document_.Int64(whole);
            }
        }
        return readDouble(text, end);
    }
    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    // The copy flag must be passed on: it tells the document that the text lies in a buffer of the
    // reader that will not last.
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool StartObject() { return document_.StartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.Key(text, length, copy);
    }
    bool EndObject(rapidjson::SizeType members) { return document_.EndObject(members); }
    bool StartArray() { return document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return document_.EndArray(elements); }
    // With numbers read as text, the reader calls none of these.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }

private:
#if defined(__cpp_lib_to_chars)
    // A number out of a double's range, such as 1e999, returns false, which makes the reader stop
    // with an error instead of storing an infinity.
    bool readDouble(const char* text, const char* end) {
        double number = 0;
        const auto [stop, error] = std::from_chars(text, end, number);
        return error == std::errc() && stop == end && document_.Double(number);
    }
#else
    // The browser build's C++ library reads no floating-point text; the C library's reading is as exact.
    bool readDouble(const char* text, const char* end) {
        // strtod needs a closing null, which the reader's text is not sure to have at `end`. errno
        // is cleared first because strtod sets it on failure but does not reset it on success.
        const std::string copy(text, end);
        char* stop = nullptr;
        errno = 0;
        const double number = std::strtod(copy.c_str(), &stop);
        return errno != ERANGE && stop == copy.c_str() + copy.size() && document_.Double(number);
    }
#endif
    rapidjson::Document& document_;
};

/// A name from the file, fit to print: control bytes shown as '?', long ones cut.
std::string shown(std::string_view name) {
    constexpr std::size_t kLongest = 48;
    std::string text(name.substr(0, kLongest));
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
    // accented letter would turn into '?'.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    return "\"" + text + (name.size() > kLongest ? "...\"" : "\"");
}

// A list of allowed values takes the place of the bounds: 0, 1 and 2 give "one of 0, 1, 2", bounds
// of 0 and 99 give "0..99". Only whole-number keys come here, so no decimals are printed.
std::string rangeText(const SavedRange& range) {
    if (!range.only.empty()) {
        std::string values;
        for (int allowed : range.only) {
            values += (values.empty() ? "" : ", ") + std::to_string(allowed);
        }
        return "one of " + values;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.0f..%.0f", range.low, range.high);
    return text;
}

/// The value's saved text, or why it cannot be saved under the key.
std::string valueText(const std::string& key, const SavedRange& range, const rapidjson::Value& value,
                      std::string& error) {
    // A fractional key takes whole literals as well, so 5 and 5.0 both pass. The bounds themselves
    // are allowed.
    if (range.fractional) {
        if (!value.IsNumber()) {
            error = shown(key) + ": must be a number";
            return {};
        }
        const double number = value.GetDouble();
        if (number < range.low || number > range.high) {
            char text[64];
            std::snprintf(text, sizeof text, "%g is outside %g..%g", number, range.low, range.high);
            error = shown(key) + ": " + text;
            return {};
        }
        return UDManager::doubleText(number);
    }
    // This looks at how the number was written as well as its value: 5.0 arrived as a double and
    // is refused.
    if (!value.IsInt64()) {
        error = shown(key) + ": must be a whole number";
        return {};
    }
    const std::int64_t number = value.GetInt64();
    const bool allowed = range.only.empty()
                             ? number >= range.low && number <= range.high
                             : std::find(range.only.begin(), range.only.end(), number) != range.only.end();
    if (!allowed) {
        error = shown(key) + ": " + std::to_string(number) + " is not " + (range.only.empty() ? "in " : "") +
                rangeText(range);
        return {};
    }
    // The cast keeps the value only because the check above has passed, so the ranges and lists of
    // whole-number keys must stay within int.
    return UDManager::intText(static_cast<int>(number));
}

/// The member named `name`, which must be there once with the type `isType` checks.
const rapidjson::Value* member(const rapidjson::Value& root, const char* name,
                               bool (rapidjson::Value::*isType)() const, const char* typeName,
                               std::string& error) {
    // FindMember stops at the first match, so a repeated name has to be ruled out by strayMember
    // beforehand. The returned pointer leads into the document and is good only as long as that
    // is.
    const auto found = root.FindMember(name);
    if (found == root.MemberEnd()) {
        error = std::string("\"") + name + "\" is missing";
        return nullptr;
    }
    if (!(found->value.*isType)()) {
        error = std::string("\"") + name + "\" must be " + typeName;
        return nullptr;
    }
    return &found->value;
}

/// Names the first member that is not one of `known` or that appears twice.
std::string strayMember(const rapidjson::Value& object, const std::set<std::string, std::less<>>* known) {
    std::set<std::string_view> seen;
    for (const auto& field : object.GetObject()) {
        const std::string_view name(field.name.GetString(), field.name.GetStringLength());
        if (!seen.insert(name).second) {
            return shown(name) + " appears twice";
        }
        if (known && !known->contains(name)) {
            return "unknown member " + shown(name);
        }
    }
    return {};
}

} // namespace

std::string writeSaveDocument(std::string_view version) {
    SavedEntries entries;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("version");
    writer.String(version.data(), static_cast<rapidjson::SizeType>(version.size()));
    writer.Key("values");
    writer.StartObject();
    for (const std::string& key : savedKeys()) {
        const std::optional<std::string> stored = engine::KeyValueStore::shared().getString(key);
        if (!stored || stored->empty()) {
            continue; // reads as its default, as it will on the other machine
        }
        // Relies on savedRangeOf knowing every key that savedKeys lists; a key added to one must
        // be in the other.
        const SavedRange& range = *savedRangeOf(key);
        // The value goes through its typed getter and back to text, so the document holds the form
        // that readSaveDocument will render, whatever the stored text looked like.
        const std::string text = range.fractional ? UDManager::doubleText(UDManager::getSavedDouble(key))
                                                  : UDManager::intText(UDManager::getSavedInt(key));
        writer.Key(key.c_str());
        // Written raw so that the digits in the document are exactly those that are hashed; the
        // writer's own number formatting could differ.
        writer.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
        entries.emplace(key, text);
    }
    writer.EndObject();
    writer.Key("checksum");
    // Comes last because it needs all the entries; keys skipped above are not part of it.
    writer.String(checksumOf(version, entries).c_str());
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

SaveDocumentRead readSaveDocument(std::string_view json) {
    SaveDocumentRead read;
    rapidjson::Document document;
    rapidjson::ParseResult parsed;
    // Populate calls this with the document as the receiver of events and takes over the built
    // value only if it returns true. The result is kept in `parsed` outside, since a document
    // filled this way does not record the reader's error itself.
    auto parse = [&](rapidjson::Document& into) {
        // The numbers-as-strings flag below is what sends each number to RawNumber; without it the
        // reader would call Int, Double and the like, which all refuse.
        ExactNumbers handler(into);
        rapidjson::MemoryStream stream(json.data(), json.size());
        // Iterative: a file of a million nested brackets must not run the stack out.
        parsed = rapidjson::Reader()
                     .Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag |
                            rapidjson::kParseNumbersAsStringsFlag>(stream, handler);
        return !parsed.IsError();
    };
    document.Populate(parse);
    if (parsed.IsError()) {
        read.error = std::string("not a whole JSON document (") + rapidjson::GetParseError_En(parsed.Code()) +
                     " at byte " + std::to_string(parsed.Offset()) + ")";
        return read;
    }
    if (!document.IsObject()) {
        read.error = "not a JSON object";
        return read;
    }
    static const std::set<std::string, std::less<>> kMembers = {"version", "values", "checksum"};
    // Must come before the lookups below, which would see only the first of two members with the
    // same name.
    if (read.error = strayMember(document, &kMembers); !read.error.empty()) {
        return read;
    }
    const rapidjson::Value* version =
        member(document, "version", &rapidjson::Value::IsString, "a text", read.error);
    // Each lookup runs only if the one before succeeded, so `read.error` keeps the first problem
    // and testing `checksum` alone covers all three.
    const rapidjson::Value* values =
        version ? member(document, "values", &rapidjson::Value::IsObject, "an object", read.error) : nullptr;
    const rapidjson::Value* checksum =
        values ? member(document, "checksum", &rapidjson::Value::IsString, "a text", read.error) : nullptr;
    if (!checksum) {
        return read;
    }
    // Only repeats are looked for here; unknown keys are found below, where the range is needed
    // anyway.
    if (read.error = strayMember(*values, nullptr); !read.error.empty()) {
        return read;
    }
    for (const auto& field : values->GetObject()) {
        const std::string key(field.name.GetString(), field.name.GetStringLength());
        const SavedRange* range = savedRangeOf(key);
        // A key that is missing from the document is no error: it is merely absent from the
        // entries, just as the writer leaves out empty values.
        if (!range) {
            read.error = "unknown key " + shown(key);
            return read;
        }
        std::string text = valueText(key, *range, field.value, read.error);
        if (!read.error.empty()) {
            return read;
        }
        read.entries.emplace(key, std::move(text));
    }
    read.version.assign(version->GetString(), version->GetStringLength());
    // The version from the file is part of the hash, so changing it alone is also noticed. On a
    // mismatch the version and entries stay filled in, so a caller must look at `error` before
    // using them.
    if (std::string_view(checksum->GetString(), checksum->GetStringLength()) !=
        checksumOf(read.version, read.entries)) {
        read.error = "the checksum does not match the values: the file was changed or damaged";
    }
    return read;
}

} // namespace hanatama
