/*
 * Wraps a label and copies its size to the widget after each setter here that can change the
 * layout. The label is not added as a child, so draw() passes it the widget's own state.
 */
#include "engine/ui/Text.h"

#include "engine/ui/PictureDrawing.h"

namespace engine {

Ref<Text> Text::create() {
    return createInitialized<Text>();
}

Ref<Text> Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Ref<Text> t = create();
    // The font goes straight to the label, and the size is taken once, in setString().
    t->label_->setFontName(fontName);
    t->label_->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    // The setters and the inline getters use label_ unchecked, so they need init() to have run.
    label_ = Label::create();
    followLabelSize();
    return true;
}

void Text::followLabelSize() {
    setContentSize(label_->getContentSize());
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    followLabelSize();
}

void Text::setFontName(const std::string& fontName) {
    label_->setFontName(fontName);
    followLabelSize();
}

void Text::setFontSize(float points) {
    label_->setFontSize(points);
    followLabelSize();
}

void Text::setTextAreaSize(Size size) {
    label_->setDimensions(size.width, size.height);
    followLabelSize();
}

void Text::setLineHeight(float points) {
    label_->setLineHeight(points);
    followLabelSize();
}

void Text::setAdditionalKerning(float points) {
    label_->setAdditionalKerning(points);
    followLabelSize();
}

void Text::draw(DrawContext& context, const DrawState& state) {
    label_->draw(context, isBright() ? state : dimmed(state));
}

} // namespace engine
