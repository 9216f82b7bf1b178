// The font map read from arbitrary JSON, then asked for names it may or may not hold.
#include "FuzzScratch.h"
#include "engine/text/FontMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::FontMap& map = engine::FontMap::shared();
    std::string error;
    const bool loaded = map.loadFromString(std::string(fuzz::text(data, size)), "fontmap.json", &error);
    fuzz::require(loaded || !error.empty(), "a rejected font map says why");
    map.getSystemFace();
    for (const char* name : {"FOT-RodinPro-M_0.otf", "A-OTF-ShinMGoPr6N-Medium.otf", "", "missing.ttf"}) {
        map.resolve(name);
    }
    map.clear();
    return 0;
}
