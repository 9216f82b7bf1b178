#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace hanatama {

/// Each saved key with its text as the game's setters write it.
using SavedEntries = std::map<std::string, std::string, std::less<>>;

/// The player's data as one JSON document, to move a career to another machine:
///   {"version": "<the game's>", "values": {"<key>": <number>, ...}, "checksum": "fnv1a64:<16 hex>"}
/// The checksum covers the version and every value's saved text, so an edit or damage shows.
/// Every key of the save that holds a value, each as the game reads it (inside its range), from the
/// store the game reads.
std::string writeSaveDocument(std::string_view version);

struct SaveDocumentRead {
    SavedEntries entries;
    std::string version;
    /// Why the document was refused; empty when it was taken whole.
    std::string error;
};

/// Checks the whole document before anything may use it: JSON, its three members and no other, every
/// key known and named once, whole numbers where the key saves one, each value in its key's range,
/// and the checksum.
SaveDocumentRead readSaveDocument(std::string_view json);

} // namespace hanatama
