#pragma once

#include <optional>
#include <rapidjson/document.h>
#include <string>
#include <vector>

/// Reading the two configuration files: the whole file, then a JSON document whose root must be an
/// object. The type checks run before any value is read, because the JSON reader's typed getters
/// assume the type they are asked for.
namespace ConfigJson {

/// The whole file, with a terminating zero when `asText`; empty when it cannot be opened.
std::optional<std::vector<char>> readFile(const std::string& path, bool asText);

/// The parsed file when it is JSON with an object at its root; empty otherwise.
std::optional<rapidjson::Document> readObject(const std::string& path);

/// A number that is finite and not negative: what every rate, price, ratio and score must be.
bool isAmount(const rapidjson::Value& value);
/// An array of amounts.
bool isAmountArray(const rapidjson::Value& value);
/// An object whose members named in `keys`, where present, are amounts.
bool isAmountObject(const rapidjson::Value& value, std::initializer_list<const char*> keys);
/// `key` is absent from `object`, or present and accepted by `test`.
template <class Test> bool absentOr(const rapidjson::Value& object, const char* key, Test test) {
    auto member = object.FindMember(key);
    return member == object.MemberEnd() || test(member->value);
}

} // namespace ConfigJson
