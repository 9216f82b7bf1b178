#pragma once

#include "engine/base/Geometry.h"

#include <initializer_list>
#include <optional>
#include <rapidjson/document.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Why a file of the engine's own formats was rejected: the place and the remedy, without the file
/// name, which the reader puts in front. Thrown inside readers only; each reader catches it and returns
/// the message.
struct JsonFormatError {
    std::string message;
};

/// Typed reads of an object's members that reject a wrong value with a message naming the place
/// (`where`, e.g. `node "Text_Score"`) and the member. Absent members take the fallback.
class JsonFields {
public:
    /// Throws when `value` is not an object.
    JsonFields(const rapidjson::Value& value, std::string where);

    const std::string& where() const { return where_; }
    bool has(const char* key) const { return object_.HasMember(key); }
    const rapidjson::Value* get(const char* key) const;

    std::string string(const char* key, std::string fallback = {}) const;
    /// Absent or empty: throws with `remedy` after the message.
    std::string requiredString(const char* key, const char* remedy) const;
    bool boolean(const char* key, bool fallback) const;
    /// Every number read here must also be finite as a float (about ±3.4e38), since that is what the
    /// engine keeps: 1e39 would turn into infinity on the way.
    double number(const char* key, double fallback) const;
    /// A number from `min` to `max`.
    double number(const char* key, double fallback, double min, double max) const;
    /// A number above 0 and at most `max`.
    double positiveNumber(const char* key, double fallback, double max) const;
    int integer(const char* key, int fallback, int min, int max) const;
    /// `[x, y]`.
    std::optional<Vec2> pair(const char* key) const;
    /// `[w, h]`, both from 0 to `max`.
    std::optional<Size> size(const char* key, double max = kFloatMax) const;
    /// `[sx, sy]` or one number for both.
    Vec2 scale(const char* key, Vec2 fallback) const;

    static constexpr double kFloatMax = 3.4028234663852886e38;
    /// `[r, g, b]`, 0..255 each.
    Color3B color(const char* key, Color3B fallback) const;
    /// One of a set of names; the message lists them.
    template <class E>
    E choice(const char* key, E fallback, std::initializer_list<std::pair<const char*, E>> names) const;

    [[noreturn]] void fail(const std::string& what) const;
    /// "`key` is "given"; use one of a, b, c".
    [[noreturn]] void failChoice(const char* key, const std::string& given,
                                 const std::vector<const char*>& names) const;

private:
    const rapidjson::Value& object_;
    std::string where_;
};

template <class E>
E JsonFields::choice(const char* key, E fallback,
                     std::initializer_list<std::pair<const char*, E>> names) const {
    if (!has(key)) {
        return fallback;
    }
    const std::string given = string(key);
    for (const auto& [name, value] : names) {
        if (given == name) {
            return value;
        }
    }
    std::vector<const char*> list;
    for (const auto& [name, value] : names) {
        list.push_back(name);
    }
    failChoice(key, given, list);
}

/// The text of a RapidJSON parse error with its offset, for messages.
std::string describeJsonParseError(const rapidjson::Document& document);

/// Parses a file of one of the engine's own formats into `document` and checks its header: an object
/// whose "format" is `format` and whose "version" is 1. `whatFile` names the kind for the remedy
/// ("a layout file"). Throws JsonFormatError; the fields of the document's top object on success.
JsonFields parseFormatDocument(rapidjson::Document& document, std::string_view json, const char* format,
                               const char* whatFile);

} // namespace engine
