#pragma once

#include "engine/io/KeyValueStore.h"

#include <string>
#include <string_view>

namespace hanatama {

/// save.db.backup-YYYYMMDD-HHMMSS (local time) beside `savePath`, with a count after it when an import
/// in the same second made one.
std::string backupPathBeside(const std::string& savePath);

/// Makes a save document (SaveDocument.h) the whole content of `store`, or changes nothing. With a
/// `backupPath`, the save as it was is first copied there. Why it was refused, or empty.
std::string importSaveDocument(engine::KeyValueStore& store, std::string_view json,
                               const std::string& backupPath);

/// --export-save: writes the save of `dataDir` to `file`, reading it beside any copy that plays.
/// The exit status; what went wrong is on stderr.
int exportSave(const std::string& dataDir, const std::string& file);
/// --import-save: replaces the save of `dataDir` with the document in `file`, as its folder's only
/// writer, keeping the save as it was beside it as save.db.backup-<local date and time>. Exits 2 for
/// a document it refuses or a folder another copy holds, with the save untouched.
int importSave(const std::string& dataDir, const std::string& file);

} // namespace hanatama
