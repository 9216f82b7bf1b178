/*
 * Turns picture names into sprites and draws them for the widgets, fitting each to a box through
 * the draw state and leaving the sprite itself unscaled.
 */
#include "engine/ui/PictureDrawing.h"

#include "engine/render/PictureLookup.h"

namespace engine {

Ref<Sprite> makePictureSprite(const std::string& picture) {
    Ref<SpriteFrame> frame = findPicture(picture);
    return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

void drawPictureInBox(Sprite& picture, const Rect& box, DrawContext& context, const DrawState& state) {
    const Size own = picture.getContentSize();
    // An empty sprite would divide by zero below.
    if (own.width <= 0 || own.height <= 0) {
        return;
    }
    DrawState placed = state;
    // Scales first, then moves to the box: a 50 x 20 sprite in a 100 x 40 box is scaled by 2 on
    // both axes.
    placed.nodeToWorld =
        state.nodeToWorld.after(AffineTransform::translation(box.origin.x, box.origin.y))
            .after(AffineTransform::scaling(box.size.width / own.width, box.size.height / own.height));
    picture.draw(context, placed);
}

DrawState dimmed(const DrawState& state) {
    DrawState d = state;
    d.color = {static_cast<unsigned char>(state.color.r / 2), static_cast<unsigned char>(state.color.g / 2),
               static_cast<unsigned char>(state.color.b / 2)};
    return d;
}

} // namespace engine
