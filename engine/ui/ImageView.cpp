/*
 * Holds one sprite outside the node tree and draws it stretched over the widget's box, dimmed when
 * the widget is not bright.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/PictureDrawing.h"

namespace engine {

Ref<ImageView> ImageView::create() {
    return createInitialized<ImageView>();
}

Ref<ImageView> ImageView::create(const std::string& picture) {
    return createInitializedWith<ImageView>([&](ImageView& image) { return image.initWithPicture(picture); });
}

bool ImageView::initWithPicture(const std::string& picture) {
    return init() && loadTexture(picture);
}

bool ImageView::loadTexture(const std::string& picture) {
    Ref<Sprite> sprite = makePictureSprite(picture);
    if (!sprite) {
        return false;
    }
    picture_ = std::move(sprite);
    pictureName_ = picture;
    if (!sizeSet_) {
        // Goes straight to Node so that sizeSet_ stays false and the next picture can size the
        // widget again; the override below would fix the size for good.
        Node::setContentSize(picture_->getContentSize());
    }
    return true;
}

void ImageView::setContentSize(Size size) {
    sizeSet_ = true;
    Widget::setContentSize(size);
}

void ImageView::draw(DrawContext& context, const DrawState& state) {
    if (picture_) {
        drawPictureInBox(*picture_, Rect({0, 0}, getContentSize()), context,
                         isBright() ? state : dimmed(state));
    }
}

} // namespace engine
