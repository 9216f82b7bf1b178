// A save document imported over a save: refused, the save keeps every value; taken, it holds exactly
// the document's values and the backup the values it had.
#include "FuzzScratch.h"
#include "SaveDocument.h"
#include "SaveTransfer.h"
#include "core/UDManager.h"
#include "engine/io/KeyValueStore.h"
#include "support/SavedContents.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    if (!store.isOpen()) {
        fuzz::require(store.open(fuzz::scratch().file("save.db")).ok, "the scratch store opens");
    }
    // The same save before every input, whatever the last one left.
    fuzz::require(store.replaceAll({{UDManager::BodySizeLevelKey, "4"}, {UDManager::PointKey, "10.50"}}),
                  "the save is laid");
    const testing_support::SavedContents before = testing_support::savedContents();
    const std::string backup = fuzz::scratch().file("save.db.backup");
    const std::string_view json = fuzz::text(data, size);
    const std::string refusal = hanatama::importSaveDocument(store, json, backup);
    const bool kept = std::filesystem::exists(backup);
    if (!refusal.empty()) {
        fuzz::require(testing_support::savedContents() == before,
                      "a refused document leaves the save as it was");
        fuzz::require(!kept, "a refused document leaves no backup");
        return 0;
    }
    const hanatama::SaveDocumentRead read = hanatama::readSaveDocument(json);
    fuzz::require(read.error.empty(), "an imported document reads as taken");
    for (const auto& [key, value] : testing_support::savedContents()) {
        const auto entry = read.entries.find(key);
        fuzz::require(entry == read.entries.end() ? !value : value == entry->second,
                      "the save holds exactly the document's values");
    }
    fuzz::require(kept, "the save as it was is kept");
    std::filesystem::remove(backup);
    return 0;
}
