/*
 * Reads typed values out of parsed JSON objects and turns a wrong one into a JsonFormatError.
 * parseFormatDocument() parses the text, checks the header and returns the fields of the top
 * object. The typed readers share one path: get() finds the member, an absent one gives the
 * fallback, and a wrong one ends in fail(), which puts where_ in front and throws. A JsonFields
 * only refers to the parsed value, so the document must outlive it.
 */
#include "engine/io/JsonFields.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <rapidjson/error/en.h>

namespace engine {

namespace {

// Appended rather than `"\"" + std::string(key)`, which GCC 12 at -O3 wrongly flags (-Wrestrict).
std::string quoted(const char* key) {
    std::string text(1, '"');
    text += key;
    text += '"';
    return text;
}

/// A number that stays finite when kept as a float.
bool isFiniteNumber(const rapidjson::Value& v) {
    // The comparison is false for NaN, so that is refused as well.
    return v.IsNumber() && std::abs(v.GetDouble()) <= JsonFields::kFloatMax;
}

/// Short and exact enough for messages: 1e+09, 0.5, 4096.
std::string numberText(double n) {
    // %g keeps six significant digits, so 1234567 reads 1.23457e+06, and 32 bytes hold its longest
    // result.
    char text[32];
    std::snprintf(text, sizeof text, "%g", n);
    return text;
}

const char* const kFloatRange = "numbers from -3.4e38 to 3.4e38";

/// Reads `[a, b]` or `[a, b, c]` of finite numbers.
bool readNumbers(const rapidjson::Value& v, double* out, rapidjson::SizeType count) {
    // Needs exactly `count` elements. On false `out` may be partly filled, so callers must not
    // read it.
    if (!v.IsArray() || v.Size() != count) {
        return false;
    }
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        if (!isFiniteNumber(v[i])) {
            return false;
        }
        out[i] = v[i].GetDouble();
    }
    return true;
}

} // namespace

// where_ is set before the check because fail() puts it into the message.
JsonFields::JsonFields(const rapidjson::Value& value, std::string where)
    : object_(value), where_(std::move(where)) {
    if (!value.IsObject()) {
        fail("must be a JSON object { ... }");
    }
}

// For key align, value mid and the names left and right the text is: "align" is "mid"; use one of
// left, right.
void JsonFields::failChoice(const char* key, const std::string& given,
                            const std::vector<const char*>& names) const {
    std::string message = quoted(key);
    message += " is \"";
    message += given;
    message += "\"; use one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        message += i == 0 ? "" : ", ";
        message += names[i];
    }
    fail(message);
}

void JsonFields::fail(const std::string& what) const {
    throw JsonFormatError{where_ + ": " + what};
}

// An explicit null counts as present: the typed readers then reject it instead of taking the
// fallback.
const rapidjson::Value* JsonFields::get(const char* key) const {
    auto it = object_.FindMember(key);
    return it == object_.MemberEnd() ? nullptr : &it->value;
}

std::string JsonFields::string(const char* key, std::string fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) {
        return fallback;
    }
    if (!v->IsString()) {
        fail(quoted(key) + " must be a string");
    }
    // The length is passed along, so a string with an embedded NUL comes back whole.
    return {v->GetString(), v->GetStringLength()};
}

std::string JsonFields::requiredString(const char* key, const char* remedy) const {
    // Absent and empty look alike here because the fallback is empty; a member of another type has
    // already thrown.
    std::string s = string(key);
    if (s.empty()) {
        fail("needs " + quoted(key) + "; " + remedy);
    }
    return s;
}

bool JsonFields::boolean(const char* key, bool fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) {
        return fallback;
    }
    if (!v->IsBool()) {
        fail(quoted(key) + " must be true or false");
    }
    return v->GetBool();
}

double JsonFields::number(const char* key, double fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) {
        return fallback;
    }
    if (!isFiniteNumber(*v)) {
        fail(quoted(key) + " must be a number from -3.4e38 to 3.4e38");
    }
    return v->GetDouble();
}

double JsonFields::number(const char* key, double fallback, double min, double max) const {
    double n = number(key, fallback);
    // The fallback goes through this test too, so one outside the range throws even when the
    // member is absent.
    if (n < min || n > max) {
        fail(quoted(key) + " must be a number from " + numberText(min) + " to " + numberText(max) + " (is " +
             numberText(n) + ")");
    }
    return n;
}

double JsonFields::positiveNumber(const char* key, double fallback, double max) const {
    double n = number(key, fallback);
    // Written as a negation so that NaN, which only a fallback could bring, is refused too. A
    // fallback of 0 throws for an absent member.
    if (!(n > 0) || n > max) {
        fail(quoted(key) + " must be a number above 0 and at most " + numberText(max) + " (is " +
             numberText(n) + ")");
    }
    return n;
}

int JsonFields::integer(const char* key, int fallback, int min, int max) const {
    const rapidjson::Value* v = get(key);
    if (!v) {
        return fallback;
    }
    // IsInt() comes first, as GetInt() is valid only for such a value. RapidJSON keeps 3.0 as a
    // double, so it is rejected although it is whole. The fallback, returned above, is not checked
    // against the range.
    if (!v->IsInt() || v->GetInt() < min || v->GetInt() > max) {
        fail(quoted(key) + " must be a whole number from " + std::to_string(min) + " to " +
             std::to_string(max));
    }
    return v->GetInt();
}

std::optional<Vec2> JsonFields::pair(const char* key) const {
    const rapidjson::Value* v = get(key);
    if (!v) {
        return std::nullopt;
    }
    double n[2];
    if (!readNumbers(*v, n, 2)) {
        fail(quoted(key) + " must be [x, y], two " + kFloatRange);
    }
    return Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
}

std::optional<Size> JsonFields::size(const char* key, double max) const {
    const rapidjson::Value* v = get(key);
    if (!v) {
        return std::nullopt;
    }
    double n[2];
    if (!readNumbers(*v, n, 2) || n[0] < 0 || n[1] < 0 || n[0] > max || n[1] > max) {
        // For the default `max` numberText() would print 3.40282e+38, so a shorter fixed text is
        // used.
        fail(quoted(key) + " must be [width, height], two numbers of at least 0" +
             (max < kFloatMax ? " and at most " + numberText(max) : " and at most 3.4e38"));
    }
    return Size(static_cast<float>(n[0]), static_cast<float>(n[1]));
}

Vec2 JsonFields::scale(const char* key, Vec2 fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) {
        return fallback;
    }
    // A plain 2 gives (2, 2). A number too large for a float goes on to the array test, fails it
    // and gets the message below.
    if (isFiniteNumber(*v)) {
        float s = static_cast<float>(v->GetDouble());
        return {s, s};
    }
    double n[2];
    if (!readNumbers(*v, n, 2)) {
        fail(quoted(key) + " must be a number or [sx, sy], " + kFloatRange);
    }
    return {static_cast<float>(n[0]), static_cast<float>(n[1])};
}

Color3B JsonFields::color(const char* key, Color3B fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) {
        return fallback;
    }
    bool ok = v->IsArray() && v->Size() == 3;
    // `ok` guards the loop as well, so elements are read only from an array of three, and the
    // first bad one ends it.
    for (rapidjson::SizeType i = 0; ok && i < 3; ++i) {
        ok = (*v)[i].IsInt() && (*v)[i].GetInt() >= 0 && (*v)[i].GetInt() <= 255;
    }
    if (!ok) {
        fail(quoted(key) + " must be [r, g, b], whole numbers from 0 to 255");
    }
    return {static_cast<unsigned char>((*v)[0].GetInt()), static_cast<unsigned char>((*v)[1].GetInt()),
            static_cast<unsigned char>((*v)[2].GetInt())};
}

std::string describeJsonParseError(const rapidjson::Document& document) {
    return std::string(rapidjson::GetParseError_En(document.GetParseError())) + " (at byte " +
           std::to_string(document.GetErrorOffset()) + ")";
}

JsonFields parseFormatDocument(rapidjson::Document& document, std::string_view json, const char* format,
                               const char* whatFile) {
    // Iterative: a hostile file cannot nest deep enough to overflow the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        throw JsonFormatError{"not valid JSON: " + describeJsonParseError(document) + "; fix the syntax"};
    }
    // Throws when the top of the document is an array or a plain value.
    JsonFields top(document, "the document");
    if (top.string("format") != format) {
        top.fail("\"format\" must be \"" + std::string(format) + "\"; is this " + whatFile + "?");
    }
    // The wide range lets version 2 through integer() to the message below. An absent version
    // reads as 0 and gets it too, while -1 is stopped by the range.
    if (top.integer("version", 0, 0, std::numeric_limits<int>::max()) != 1) {
        top.fail("\"version\" must be 1; this reader knows version 1 only");
    }
    // Refers to `document`, which the caller must keep and not parse again while using the result.
    // The text in `json` may go, since Parse copied the strings.
    return top;
}

} // namespace engine
