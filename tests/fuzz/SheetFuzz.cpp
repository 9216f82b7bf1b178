// The property-list reader and the sprite-sheet reader on arbitrary XML.
#include "FuzzScratch.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteSheetReader.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml = fuzz::text(data, size);
    std::string error;
    const auto top = engine::parsePropertyList(xml, error);
    // Weaker than an either-or check: a list returned along with an error text would pass.
    fuzz::require(top != nullptr || !error.empty(), "a rejected property list says why");

    // The sheet reader gets the raw bytes again, whether or not the first parse succeeded.
    const engine::SheetParseResult sheet = engine::parseSpriteSheet(xml, "fuzz.plist");
    if (sheet.ok()) {
        for (const engine::SheetFrame& frame : sheet.frames) {
            // Both tests are needed: infinity is not below 0 and would pass the comparison alone,
            // while a finite negative size would pass isfinite alone.
            fuzz::require(std::isfinite(frame.rect.size.width) && std::isfinite(frame.rect.size.height) &&
                              frame.rect.size.width >= 0 && frame.rect.size.height >= 0,
                          "an accepted frame has a finite size not below 0");
        }
    }
    return 0;
}
