#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

/// A picture inside a texture: the rectangle it occupies, whether it is stored turned, and where the
/// trimmed picture sits inside its untrimmed source box. Immutable once made.
class SpriteFrame : public RefCounted {
public:
    /// The whole rectangle is the picture: no trim, not rotated.
    static Ref<SpriteFrame> create(Ref<Texture> texture, const Rect& rectInPixels);
    /// `rectInPixels`: origin top-left of the texture, the size of the picture as shown (a rotated
    /// frame occupies height x width in the texture, turned 90 degrees clockwise). `offset`: centre of
    /// the trimmed picture minus centre of the source box, points, y up. `originalSize`: the source box.
    static Ref<SpriteFrame> create(Ref<Texture> texture, const Rect& rectInPixels, bool rotated, Vec2 offset,
                                   Size originalSize);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    /// The trimmed picture's rectangle inside the source box, points, y up from the box's bottom-left.
    Rect getTrimmedRectInSource() const;

protected:
    SpriteFrame() = default;
    /// False without a texture.
    bool init(Ref<Texture> texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

private:
    Ref<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
