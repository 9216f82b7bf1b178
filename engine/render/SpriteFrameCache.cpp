/*
 * Loads sprite sheets and keeps their frames by name. A sheet's text is parsed, its texture is
 * found, and addParsed checks the frames against that texture before it stores them in frames_.
 * Both loading functions return failures in the result's error, but only the one that starts from
 * a file also reports them to LoadFailures. Lookups then hand out shared references to the stored
 * frames.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"
#include "engine/render/SpriteSheetReader.h"
#include "engine/render/TextureCache.h"

#include <filesystem>

namespace engine {

namespace {

// Only the last extension changes and the folder stays: "ui/hud.v2.plist" becomes "ui/hud.v2.png".
std::string replaceExtension(const std::string& name, const char* extension) {
    std::filesystem::path p(name);
    p.replace_extension(extension);
    return p.string();
}

// "Beside the sheet" first, so two sheets in different folders may each have their own "sheet.png".
// Decoded in the background: sheets are large, and loaded at start-up before the first frame.
Ref<Texture> textureBeside(const std::string& sheetPath, const std::string& textureName) {
    std::filesystem::path beside = std::filesystem::path(sheetPath).parent_path() / textureName;
    std::error_code ec;
    // The error code keeps a failed file check from throwing; it then counts as not beside the
    // sheet. An absolute name skips this branch and goes to the texture cache as it is.
    if (!std::filesystem::path(textureName).is_absolute() && std::filesystem::is_regular_file(beside, ec)) {
        return TextureCache::shared().addImageDecodingInBackground(beside.string());
    }
    return TextureCache::shared().addImageDecodingInBackground(textureName);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    // Never deleted, so the cache and its frames stay usable while other static objects are
    // destroyed at exit.
    static auto* instance = new SpriteFrameCache();
    return *instance;
}

SheetLoadResult SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile,
                                                          const std::string& textureFile) {
    SheetLoadResult result;
    FileUtils& files = FileUtils::shared();
    const std::string path = files.fullPathForFilename(sheetFile);
    // An unresolved name and a failed read both leave `xml` without a value and share the error
    // below.
    std::optional<std::string> xml = path.empty() ? std::nullopt : files.getStringFromFile(path);
    if (!xml) {
        result.error = "sheet " + sheetFile + ": not found in the search paths";
        LoadFailures::report(LoadKind::Sheet, sheetFile, result.error);
        return result;
    }
    // Parsed before the texture is looked for, both because the sheet may name it and so that a
    // malformed sheet loads no picture.
    SheetParseResult parsed = parseSpriteSheet(*xml, sheetFile);
    if (!parsed.ok()) {
        result.error = parsed.error;
        LoadFailures::report(LoadKind::Sheet, sheetFile, result.error);
        return result;
    }
    // The caller's texture wins, then the one the sheet names, then the sheet's own name with
    // .png: "hud.plist" gives "hud.png".
    std::string textureName = !textureFile.empty()              ? textureFile
                              : !parsed.textureFileName.empty() ? parsed.textureFileName
                                                                : replaceExtension(sheetFile, ".png");
    Ref<Texture> texture = textureBeside(path, textureName);
    if (!texture) {
        result.error = "sheet " + sheetFile + ": its texture " + textureName + " is missing or unreadable";
        LoadFailures::report(LoadKind::Sheet, sheetFile, result.error);
        return result;
    }
    result = addParsed(parsed, sheetFile, texture);
    // addParsed only returns its error, so the report is made here.
    if (!result.ok()) {
        LoadFailures::report(LoadKind::Sheet, sheetFile, result.error);
    }
    return result;
}

// Failures, those of addParsed included, go to the caller in the result alone.
SheetLoadResult SpriteFrameCache::addSpriteFramesWithData(std::string_view xml, const std::string& sheetName,
                                                          Ref<Texture> texture) {
    SheetLoadResult result;
    if (!texture) {
        result.error = "sheet " + sheetName + ": no texture";
        return result;
    }
    SheetParseResult parsed = parseSpriteSheet(xml, sheetName);
    if (!parsed.ok()) {
        result.error = parsed.error;
        return result;
    }
    return addParsed(parsed, sheetName, std::move(texture));
}

// Needs a successful parse and a non-null texture, which both callers check first. It goes over
// the frames twice, checking all before storing any, so a sheet with one bad frame leaves frames_
// as it was.
SheetLoadResult SpriteFrameCache::addParsed(const SheetParseResult& parsed, const std::string& sheetName,
                                            Ref<Texture> texture) {
    SheetLoadResult result;
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    for (const SheetFrame& f : parsed.frames) {
        // A rotated frame lies turned in the texture: its stored extent swaps width and height.
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        // Touching the edge is allowed. A rotated 60x20 frame at x 100 in a texture 128 wide takes
        // 20 across and ends at 120, so it fits; unrotated it would end at 160 and be refused.
        if (f.rect.minX() + w > texW || f.rect.minY() + h > texH) {
            result.error = "sheet " + sheetName + ": frame \"" + f.name + "\" reaches outside its " +
                           std::to_string(texture->getPixelsWide()) + "x" +
                           std::to_string(texture->getPixelsHigh()) + " texture";
            return result;
        }
    }
    for (const SheetFrame& f : parsed.frames) {
        // A name already present is replaced, so the sheet loaded last wins; whoever holds the
        // earlier frame keeps it. All frames of the sheet share the one texture.
        frames_[f.name] = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.sourceSize);
    }
    result.frameCount = parsed.frames.size();
    return result;
}

// A null frame is ignored and leaves any entry of that name in place.
void SpriteFrameCache::addSpriteFrame(Ref<SpriteFrame> frame, const std::string& name) {
    if (frame) {
        frames_[name] = std::move(frame);
    }
}

// An unknown name gives null without a report; Sprite::setSpriteFrame makes that report itself.
Ref<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

} // namespace engine
