/*
 * Writes host calls and events as JSON objects, one to a line, at the end of a file. Both append
 * methods build the complete object in memory, starting with the current UTC time, and turn each
 * value into its JSON type through one shared helper. The finished text then goes to the file in a
 * single step that opens it, writes, flushes and reports success. No file stays open between
 * calls.
 */
#include "desktop/host/HostLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

std::string utcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The part below one second: 1234567 ms leaves 567, printed with three digits.
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // Fills the caller's own structure, so threads share no buffer. Its years count from 1900 and
    // its months from 0, hence the additions below.
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// Tests which type the value holds, without converting: a number never turns into a boolean. A
// value of none of the four types is written as null.
void writeValue(Writer& out, const engine::JavaValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        out.Bool(*b);
    } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
        out.Int(*i);
    } else if (const auto* l = std::get_if<std::int64_t>(&value)) {
        out.Int64(*l);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        // The explicit length keeps a string whole even if it contains a zero byte.
        out.String(s->c_str(), static_cast<rapidjson::SizeType>(s->size()));
    } else {
        out.Null();
    }
}

bool appendLine(const std::filesystem::path& path, const std::string& line) {
    // Append mode creates a missing file but not a missing folder.
    std::ofstream file(path, std::ios::app | std::ios::binary);
    file << line << '\n';
    // Flushed before the state is read, so a failed write shows in the result.
    file.flush();
    return static_cast<bool>(file);
}

} // namespace

bool JsonLinesFile::append(const std::vector<Field>& fields) const {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    out.Key("time");
    out.String(utcNow().c_str());
    // Fields keep the given order, after the time; a repeated name is written twice, not merged.
    for (const Field& field : fields) {
        out.Key(field.first.c_str());
        writeValue(out, field.second);
    }
    out.EndObject();
    return appendLine(path_, buffer.GetString());
}

bool JsonLinesFile::appendCall(const std::string& method, const std::vector<engine::JavaValue>& arguments,
                               const std::vector<Field>& more) const {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    out.Key("time");
    out.String(utcNow().c_str());
    out.Key("method");
    out.String(method.c_str());
    out.Key("arguments");
    out.StartArray();
    for (const engine::JavaValue& value : arguments) {
        writeValue(out, value);
    }
    out.EndArray();
    // The extra fields stand beside "arguments" in the object, not inside the array.
    for (const Field& field : more) {
        out.Key(field.first.c_str());
        writeValue(out, field.second);
    }
    out.EndObject();
    return appendLine(path_, buffer.GetString());
}
