/*
 * Builds frames that hold a reference to their texture, and works out where a trimmed picture lies
 * in its source box.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

Ref<SpriteFrame> SpriteFrame::create(Ref<Texture> texture, const Rect& rectInPixels) {
    return create(std::move(texture), rectInPixels, false, {}, rectInPixels.size);
}

Ref<SpriteFrame> SpriteFrame::create(Ref<Texture> texture, const Rect& rectInPixels, bool rotated,
                                     Vec2 offset, Size originalSize) {
    return createInitialized<SpriteFrame>(std::move(texture), rectInPixels, rotated, offset, originalSize);
}

bool SpriteFrame::init(Ref<Texture> texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) {
        return false;
    }
    texture_ = std::move(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

// The offset runs from centre to centre, so half the trimmed-away space is added to get a corner.
// A 60x40 picture in a 100x80 box with offset (5, -10) starts at (25, 10).
Rect SpriteFrame::getTrimmedRectInSource() const {
    const Size trimmed = rect_.size;
    return {(originalSize_.width - trimmed.width) / 2 + offset_.x,
            (originalSize_.height - trimmed.height) / 2 + offset_.y, trimmed.width, trimmed.height};
}

} // namespace engine
