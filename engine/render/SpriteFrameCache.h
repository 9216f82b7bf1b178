#pragma once

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct SheetParseResult;

/// What adding a sheet did: the number of frames added, or why nothing was added.
struct SheetLoadResult {
    std::size_t frameCount = 0;
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

/// Sprite frames by name, filled from sheet files. A later frame of the same name replaces the earlier.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    /// Reads a sheet found through the search paths. The texture: `textureFile` when given, else the
    /// sheet's metadata texture, else the sheet's name with ".png"; each is looked for beside the sheet
    /// first, then through the search paths. A broken sheet adds no frame and is reported to LoadFailures.
    [[nodiscard]] SheetLoadResult addSpriteFramesWithFile(const std::string& sheetFile,
                                                          const std::string& textureFile = {});
    /// The same for a sheet already in memory, on a given texture. `sheetName` labels the messages.
    [[nodiscard]] SheetLoadResult addSpriteFramesWithData(std::string_view xml, const std::string& sheetName,
                                                          Ref<Texture> texture);

    void addSpriteFrame(Ref<SpriteFrame> frame, const std::string& name);
    /// Null when no sheet had the name.
    Ref<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.contains(name); }
    std::size_t getSpriteFrameCount() const { return frames_.size(); }
    void removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
    void removeSpriteFrames() { frames_.clear(); }

private:
    SheetLoadResult addParsed(const SheetParseResult& parsed, const std::string& sheetName,
                              Ref<Texture> texture);

    std::unordered_map<std::string, Ref<SpriteFrame>> frames_;
};

} // namespace engine
