// The store opening an arbitrary file: it opens (recovering if need be), keeps a write through a
// reopen, and never reports a write saved that is not.
#include "FuzzScratch.h"
#include "engine/io/KeyValueStore.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = fuzz::scratch().path() / "store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "data.db").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::KeyValueStore store;
    const engine::KeyValueStore::OpenResult opened = store.open(path);
    fuzz::require(opened.ok, "any file opens, a broken one moved aside");
    store.getString("PointKey");
    store.set("PointKey", "1234");
    store.set("fuzz-new-key", "written");
    fuzz::require(store.commit(), "a write to an opened store commits");
    store.close();

    engine::KeyValueStore again;
    fuzz::require(again.open(path).ok, "the store opens again");
    fuzz::require(again.getString("PointKey") == "1234", "a committed write is read back");
    fuzz::require(again.getString("fuzz-new-key") == "written", "a committed new key is read back");
    again.close();
    return 0;
}
