#pragma once

#include "engine/java/JavaValue.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

/// Appends one JSON object per line to a file, each with the time it was written ("time", UTC, ISO
/// 8601 with milliseconds) in front of the given fields. Lines are flushed as written, so an operator
/// can follow the file while the game runs. Main thread only.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

    using Field = std::pair<std::string, engine::JavaValue>;
    /// False when the file cannot be written.
    bool append(const std::vector<Field>& fields) const;
    /// A host call: its method, its arguments as a JSON array, then any further fields.
    bool appendCall(const std::string& method, const std::vector<engine::JavaValue>& arguments,
                    const std::vector<Field>& more = {}) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
