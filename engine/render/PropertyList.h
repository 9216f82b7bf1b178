#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlistEntry;

/// A value of a property-list XML document: a dict (ordered key/value entries), an array, or a scalar
/// (string, integer, real, true, false, date, data) kept as its element name and text.
struct PlistValue {
    std::string kind;
    std::string text;
    /// A vector of a type still incomplete here is allowed; a pair of one is not.
    std::vector<PlistEntry> entries; // dict
    std::vector<PlistValue> items;   // array

    const PlistValue* find(std::string_view key) const;
    bool isDict() const { return kind == "dict"; }
};

struct PlistEntry {
    std::string key;
    PlistValue value;
};

/// Parses the document and returns the top value; on malformed XML or structure, null with `error`
/// set to the line and the reason.
std::unique_ptr<PlistValue> parsePropertyList(std::string_view xml, std::string& error);

} // namespace engine
