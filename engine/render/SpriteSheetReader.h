#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One frame of a sheet as the file gives it; see docs/formats.md.
struct SheetFrame {
    std::string name;
    /// Pixels, origin top-left of the texture; the size as shown (not as stored when rotated).
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

/// A parsed sheet, or the reason it was rejected (naming the file and the frame).
struct SheetParseResult {
    std::vector<SheetFrame> frames;
    /// From the metadata; empty when the file names none.
    std::string textureFileName;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Reads a property-list sprite sheet. `fileName` only labels the messages.
SheetParseResult parseSpriteSheet(std::string_view xml, const std::string& fileName);

} // namespace engine
