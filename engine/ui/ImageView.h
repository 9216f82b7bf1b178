#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

/// An image widget: one picture, named as in layouts (a sprite-frame name, else a file through the
/// search paths). The content size follows the picture unless it is set; the picture then stretches to
/// it. Touch is off unless switched on.
class ImageView : public Widget {
public:
    static Ref<ImageView> create();
    /// Null when the picture is missing.
    static Ref<ImageView> create(const std::string& picture);
    bool initWithPicture(const std::string& picture);

    /// False, and no change, when the picture is missing.
    bool loadTexture(const std::string& picture);
    const std::string& getPictureName() const { return pictureName_; }
    Sprite* getPictureSprite() const { return picture_.get(); }

    void setContentSize(Size size) override;
    void draw(DrawContext& context, const DrawState& state) override;

protected:
    ImageView() = default;
    ~ImageView() override = default;

private:
    Ref<Sprite> picture_;
    std::string pictureName_;
    bool sizeSet_ = false;
};

} // namespace engine
