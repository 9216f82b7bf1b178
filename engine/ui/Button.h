#pragma once

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

/// A button widget: a normal picture, optional pressed and disabled pictures, an optional title, and
/// a press-zoom effect. Touch is on from creation. The pictures are named as in layouts: a sprite-frame
/// name, else a file through the search paths. The content size follows the normal picture unless it is
/// set; the pictures then stretch to it.
///
/// Drawn: the disabled picture while disabled (if there is one), the pressed picture while highlighted
/// (if there is one), else the normal picture; while highlighted with press zoom on, picture and title
/// grow by the zoom scale about the centre; not bright, everything is dimmed. Children draw unzoomed.
class Button : public Widget {
public:
    /// An empty button, no picture yet.
    static Ref<Button> create();
    /// Null when the normal picture is missing; missing pressed or disabled pictures are left out.
    static Ref<Button> create(const std::string& normal, const std::string& pressed = {},
                              const std::string& disabled = {});
    bool init() override;
    bool initWithPictures(const std::string& normal, const std::string& pressed, const std::string& disabled);

    /// False, and no change, when the picture is missing. An empty name removes a pressed or disabled
    /// picture.
    bool loadTextureNormal(const std::string& picture);
    bool loadTexturePressed(const std::string& picture);
    bool loadTextureDisabled(const std::string& picture);
    const std::string& getNormalPictureName() const { return normalName_; }

    void setPressZoomEnabled(bool enabled) { pressZoom_ = enabled; }
    bool isPressZoomEnabled() const { return pressZoom_; }
    /// The extra scale while pressed: 0.1 grows by a tenth.
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float points);
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const;
    /// Made on first use of a title setter; null before.
    Label* getTitleLabel() const { return title_.get(); }

    void setContentSize(Size size) override;
    void draw(DrawContext& context, const DrawState& state) override;

protected:
    Button() = default;
    ~Button() override = default;

private:
    Label& titleLabel();
    void adaptSizeToNormal();
    /// The picture drawn now, following enabled and highlight.
    Sprite* currentPicture() const;

    Ref<Sprite> normal_;
    Ref<Sprite> pressed_;
    Ref<Sprite> disabled_;
    std::string normalName_;
    Ref<Label> title_;
    bool pressZoom_ = false;
    float zoomScale_ = 0.1f;
    bool sizeSet_ = false;
};

} // namespace engine
