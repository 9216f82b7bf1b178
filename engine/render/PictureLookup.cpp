/*
 * Resolves a picture name to a sprite frame, trying the frame cache before loading an image.
 */
#include "engine/render/PictureLookup.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Ref<SpriteFrame> findPicture(const std::string& name, std::string* error) {
    if (name.empty()) {
        if (error) {
            *error = "no picture named";
        }
        return nullptr;
    }
    if (Ref<SpriteFrame> frame = SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        return frame;
    }
    Ref<Texture> texture = TextureCache::shared().addImage(name, error);
    if (!texture) {
        return nullptr;
    }
    // Covers the whole texture. This function does not add the frame to the frame cache.
    return SpriteFrame::create(texture, Rect({0, 0}, texture->getContentSize()));
}

} // namespace engine
