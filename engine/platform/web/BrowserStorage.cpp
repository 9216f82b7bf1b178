/*
 * Keeps the in-memory folder and IndexedDB in step through Emscripten's asynchronous FS.syncfs.
 * Mounting and flushing only start a sync; its JavaScript callback later calls one of the exported
 * C functions at the end, which records the outcome in the one shared State. Flushes do nothing
 * until a mount has succeeded.
 */
#include "engine/platform/web/BrowserStorage.h"

#include "engine/io/KeyValueStore.h"

#include <cstdio>
#include <emscripten/emscripten.h>

namespace engine {

namespace {

struct State {
    std::function<void(bool)> ready;
    bool mounted = false;
    bool flushing = false;
    /// Writing commits that the running flush (or the last one) covers.
    std::uint64_t inFlight = 0;
    // Moves up to inFlight only when a flush succeeds, so after a failure the commits still count
    // as unwritten and a later flush tries again.
    std::uint64_t flushed = 0;
    bool fileWritten = false;
};

State& state() {
    static State s;
    return s;
}

// clang-format off
EM_JS(void, mountIndexedDb, (const char* folder), {
    var path = UTF8ToString(folder);
    try { FS.mkdirTree(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(error) { _hanatama_storage_loaded(error ? 0 : 1); });
});

// The false asks for memory to IndexedDB; mounting passes true for the other direction.
EM_JS(void, writeIndexedDb, (void), {
    FS.syncfs(false, function(error) {
        if (error) console.warn("hanatama: the save could not be written to the browser's storage: " + error);
        _hanatama_storage_flushed(error ? 0 : 1);
    });
});
// clang-format on

void startFlush() {
    // The flag and the count are taken before the sync starts, so later changes are left for the
    // next flush. If the count is 5 here and a commit makes it 6 meanwhile, flushed becomes 5 and
    // the next call sees 6 != 5.
    State& s = state();
    s.flushing = true;
    s.fileWritten = false;
    s.inFlight = KeyValueStore::shared().writingCommits();
    writeIndexedDb();
}

} // namespace

void BrowserStorage::mount(const std::string& folder, std::function<void(bool ok)> ready) {
    state().ready = std::move(ready);
    mountIndexedDb(folder.c_str());
}

void BrowserStorage::flush() {
    State& s = state();
    if (s.mounted && !s.flushing &&
        (s.fileWritten || KeyValueStore::shared().writingCommits() != s.flushed)) {
        startFlush();
    }
}

void BrowserStorage::noteFileWritten() {
    state().fileWritten = true;
}

std::uint64_t BrowserStorage::flushedCommits() {
    return state().flushed;
}

} // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void hanatama_storage_loaded(int ok) {
    engine::State& s = engine::state();
    s.mounted = ok != 0; // without the browser's storage nothing is written back, and nothing waits for it
    // Called after mounted is set, so the callback can already flush.
    if (std::function<void(bool)> ready = std::move(s.ready)) {
        ready(ok != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void hanatama_storage_flushed(int ok) {
    engine::State& s = engine::state();
    s.flushing = false;
    if (ok) {
        s.flushed = s.inFlight;
    }
}

} // extern "C"
