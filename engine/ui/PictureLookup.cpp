/*
 * Resolves a name to a sprite frame, trying the frame cache before the texture cache, so a cached
 * frame wins over a file of the same name.
 */
#include "engine/ui/PictureLookup.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Ref<SpriteFrame> findPicture(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    if (Ref<SpriteFrame> frame = SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        return frame;
    }
    Ref<Texture> texture = TextureCache::shared().addImage(name);
    if (!texture) {
        return nullptr;
    }
    return SpriteFrame::create(texture, Rect({0, 0}, texture->getContentSize()));
}

} // namespace engine
