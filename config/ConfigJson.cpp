#include "config/ConfigJson.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace ConfigJson {

std::optional<std::vector<char>> readFile(const std::string& path, bool asText) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    if (asText) {
        bytes.push_back('\0');
    }
    return bytes;
}

std::optional<rapidjson::Document> readObject(const std::string& path) {
    std::optional<std::vector<char>> text = readFile(path, true);
    if (!text) {
        return std::nullopt;
    }
    rapidjson::Document document;
    // The length stops the parser at the file's end even when the file holds a zero byte of its own.
    // Iterative: a downloaded file nesting arrays a million deep must not overflow the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size() - 1);
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    return document;
}

bool isAmount(const rapidjson::Value& value) {
    return value.IsNumber() && std::isfinite(value.GetDouble()) && value.GetDouble() >= 0;
}

bool isAmountArray(const rapidjson::Value& value) {
    if (!value.IsArray()) {
        return false;
    }
    for (const rapidjson::Value& entry : value.GetArray()) {
        if (!isAmount(entry)) {
            return false;
        }
    }
    return true;
}

bool isAmountObject(const rapidjson::Value& value, std::initializer_list<const char*> keys) {
    if (!value.IsObject()) {
        return false;
    }
    for (const char* key : keys) {
        if (!absentOr(value, key, isAmount)) {
            return false;
        }
    }
    return true;
}

} // namespace ConfigJson
