// The layout reader, then the loader building the tree of what it accepted.
#include "FuzzScratch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json = fuzz::text(data, size);
    const engine::LayoutReadResult read = engine::readLayout(json, "fuzz.csb");
    // Exactly one of a root and an error must be present.
    fuzz::require(read.root.has_value() != !read.error.empty(),
                  "a layout is either read or rejected with a reason");

    std::string error;
    // The loader gets the same bytes and name as the reader, so the two verdicts can be compared.
    const engine::Ref<engine::Node> node = engine::LayoutLoader::loadFromString(json, "fuzz.csb", &error);
    fuzz::require(node || !error.empty(), "a layout that builds no tree says why");
    // This holds one way only: the loader may still refuse a layout the reader accepted, provided
    // it gives an error.
    fuzz::require(!node || read.root.has_value(), "the loader builds only what the reader accepts");
    return 0;
}
