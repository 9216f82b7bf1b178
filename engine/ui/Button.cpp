/*
 * Draws a button from up to three sprites and a label, none of which is added to the node tree, so
 * draw() places them by hand. Loading the normal picture also sizes the button until a caller sets
 * a size. The enabled, highlighted and bright states are read from the widget at each draw. The
 * label is made by the first title setter, and both paths that change the size here put it back at
 * the centre.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PictureDrawing.h"

namespace engine {

namespace {

// Fills a slot that may stay empty. The sprite goes into a local first, so a failed lookup returns
// while the slot still holds its old picture.
bool loadOptionalPicture(Ref<Sprite>& slot, const std::string& picture) {
    if (picture.empty()) {
        slot.reset();
        return true;
    }
    Ref<Sprite> sprite = makePictureSprite(picture);
    if (!sprite) {
        return false;
    }
    slot = std::move(sprite);
    return true;
}

} // namespace

Ref<Button> Button::create() {
    return createInitialized<Button>();
}

Ref<Button> Button::create(const std::string& normal, const std::string& pressed,
                           const std::string& disabled) {
    return createInitializedWith<Button>(
        [&](Button& button) { return button.initWithPictures(normal, pressed, disabled); });
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool Button::initWithPictures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled) {
    if (!init() || !loadTextureNormal(normal)) {
        return false;
    }
    // These results are ignored, so a missing optional picture does not fail the whole button.
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
    return true;
}

bool Button::loadTextureNormal(const std::string& picture) {
    // An empty name finds nothing and fails here, so unlike the other two pictures the normal one
    // cannot be cleared this way.
    Ref<Sprite> sprite = makePictureSprite(picture);
    if (!sprite) {
        return false;
    }
    normal_ = std::move(sprite);
    normalName_ = picture;
    adaptSizeToNormal();
    return true;
}

bool Button::loadTexturePressed(const std::string& picture) {
    return loadOptionalPicture(pressed_, picture);
}

bool Button::loadTextureDisabled(const std::string& picture) {
    return loadOptionalPicture(disabled_, picture);
}

void Button::setContentSize(Size size) {
    sizeSet_ = true;
    Widget::setContentSize(size);
    if (title_) {
        title_->setPosition(size.width / 2, size.height / 2);
    }
}

void Button::adaptSizeToNormal() {
    if (!sizeSet_ && normal_) {
        const Size size = normal_->getContentSize();
        // Node's version is called to get past the override above, which would set sizeSet_ and
        // stop the next normal picture from resizing the button.
        Node::setContentSize(size);
        if (title_) {
            title_->setPosition(size.width / 2, size.height / 2);
        }
    }
}

Label& Button::titleLabel() {
    if (!title_) {
        title_ = Label::create();
        title_->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
        title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) {
    titleLabel().setString(text);
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleFontName(const std::string& font) {
    titleLabel().setFontName(font);
}

void Button::setTitleFontSize(float points) {
    titleLabel().setFontSize(points);
}

void Button::setTitleColor(Color3B color) {
    titleLabel().setTextColor({color.r, color.g, color.b, 255});
}

Color3B Button::getTitleColor() const {
    if (!title_) {
        return Color3B::white();
    }
    const Color4B c = title_->getTextColor();
    return {c.r, c.g, c.b};
}

Sprite* Button::currentPicture() const {
    // Disabled outranks pressed. A state without its own picture falls through to the normal one,
    // which is null until one is loaded.
    if (!isEnabled() && disabled_) {
        return disabled_.get();
    }
    if (isHighlighted() && pressed_) {
        return pressed_.get();
    }
    return normal_.get();
}

void Button::draw(DrawContext& context, const DrawState& state) {
    DrawState look = isBright() ? state : dimmed(state);
    const Size size = getContentSize();
    if (isHighlighted() && pressZoom_) {
        const float s = 1 + zoomScale_;
        // The last transform acts first: centre to origin, scale, then back. With width 100 and
        // zoom 0.1, x = 0 goes to -50, -55 and -5, and x = 100 ends at 105.
        look.nodeToWorld =
            look.nodeToWorld.after(AffineTransform::translation(size.width / 2, size.height / 2))
                .after(AffineTransform::scaling(s, s))
                .after(AffineTransform::translation(-size.width / 2, -size.height / 2));
    }
    if (Sprite* picture = currentPicture()) {
        drawPictureInBox(*picture, Rect({0, 0}, size), context, look);
    }
    if (title_ && !title_->getString().empty()) {
        DrawState titleState = look;
        titleState.nodeToWorld = look.nodeToWorld.after(title_->getNodeToParentTransform());
        title_->draw(context, titleState);
    }
}

} // namespace engine
