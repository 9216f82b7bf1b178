/*
 * Moves a career between the save database and a JSON document, in either direction. Export opens
 * the store read-only, builds the document, closes the store and only then writes the file. Import
 * runs in a fixed order: size, contents, document check, folder lock, backup, replacement. Each
 * refusal therefore comes before the store is opened. Both directions use the process-wide store
 * and return the exit status.
 */
#include "SaveTransfer.h"

#include "ProgramVersion.h"
#include "SaveDocument.h"
#include "WholeFile.h"
#include "engine/io/DataFolderLock.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace hanatama {

namespace fs = std::filesystem;

namespace {

// 1 means a step broke down (store, lock, writing); 2 means the request was turned down before the
// store was opened.
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;
constexpr const char* kSaveFileName = "save.db";
/// A save document is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kLargestDocument = 1 << 20;

int refuse(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "hanatama: %s: save import refused: %s; the save is unchanged\n", file.c_str(),
                 why.c_str());
    return kExitRefused;
}

} // namespace

// Tries the bare stamp first, then counts from 2: if `.backup-20300102-030405` exists, the next is
// `.backup-20300102-030405-2`, then `-3`. It only picks a name and creates nothing.
std::string backupPathBeside(const std::string& savePath) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = savePath + ".backup-" + stamp;
    std::string path = base;
    for (int count = 2; fs::exists(path); ++count) {
        path = base + "-" + std::to_string(count);
    }
    return path;
}

// Checks the document itself, so a caller need not have done it. An empty `backupPath` skips the
// copy.
std::string importSaveDocument(engine::KeyValueStore& store, std::string_view json,
                               const std::string& backupPath) {
    const SaveDocumentRead read = readSaveDocument(json);
    if (!read.error.empty()) {
        return read.error;
    }
    // The copy must come before replaceAll, which overwrites what it preserves; if copying fails,
    // the old contents are still in place.
    if (!backupPath.empty() && !store.backupTo(backupPath)) {
        return "the save could not be kept as a backup: " + store.lastError();
    }
    if (!store.replaceAll(read.entries)) {
        return "the save could not be replaced: " + store.lastError();
    }
    return {};
}

int exportSave(const std::string& dataDir, const std::string& file) {
    const std::string savePath = dataDir + kSaveFileName;
    if (!fs::exists(savePath)) {
        std::fprintf(stderr, "hanatama: no save in %s to export\n", dataDir.c_str());
        return kExitRefused;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    if (!store.open(savePath, engine::KeyValueStore::Access::ReadOnly).ok) {
        return kExitFailed; // the store said why
    }
    // writeSaveDocument is handed no store, so the save must be open in the shared one during this
    // call. The string then holds everything, and the store can close before the file is written.
    const std::string document = writeSaveDocument(kProgramVersion);
    store.close();
    if (const std::string why = writeWholeFile(file, document); !why.empty()) {
        std::fprintf(stderr, "hanatama: %s: %s\n", file.c_str(), why.c_str());
        return kExitFailed;
    }
    std::printf("exported the save of %s to %s\n", dataDir.c_str(), file.c_str());
    return 0;
}

int importSave(const std::string& dataDir, const std::string& file) {
    std::error_code ec;
    // With an error code, a missing file becomes a refusal instead of an exception.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        return refuse(file, "cannot be read (" + ec.message() + ")");
    }
    // Tested before reading, so a huge file is not loaded into memory. Exactly 1,048,576 bytes
    // still passes.
    if (size > kLargestDocument) {
        return refuse(file, "larger than any save document (" + std::to_string(size) + " bytes)");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream json;
    json << in.rdbuf();
    // Catches a file that did not open. An empty one marks `json` as failed, not `in`, and goes on
    // to the document check as empty text.
    if (!in) {
        return refuse(file, "cannot be read");
    }
    // Checked before the folder is taken, so a bad file is refused even beside a playing copy.
    if (const SaveDocumentRead read = readSaveDocument(json.str()); !read.error.empty()) {
        return refuse(file, read.error);
    }
    // Kept in a local until the function returns, so it outlasts the backup, the replacement and
    // the close.
    const engine::DataFolderLock::Acquired lock = engine::DataFolderLock::acquireForWriting(dataDir);
    if (lock.heldByAnother) {
        return refuse(file, lock.message + "; end that copy first");
    }
    if (!lock.lock) {
        std::fprintf(stderr, "hanatama: %s\n", lock.message.c_str());
        return kExitFailed;
    }
    const std::string savePath = dataDir + kSaveFileName;
    // Decided before the store is opened, so it tells whether a save was there beforehand.
    const std::string backup = fs::exists(savePath) ? backupPathBeside(savePath) : std::string();
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    if (!store.open(savePath).ok) {
        return kExitFailed;
    }
    const std::string error = importSaveDocument(store, json.str(), backup);
    // close() stands first so that it runs even after a failed import; the import's own error is
    // then preferred to the store's.
    if (!store.close() || !error.empty()) {
        std::fprintf(stderr, "hanatama: %s: save import failed: %s\n", file.c_str(),
                     error.empty() ? store.lastError().c_str() : error.c_str());
        return kExitFailed;
    }
    std::printf("imported %s into the save of %s%s%s\n", file.c_str(), dataDir.c_str(),
                backup.empty() ? "" : "; the save as it was is kept as ", backup.c_str());
    return 0;
}

} // namespace hanatama
