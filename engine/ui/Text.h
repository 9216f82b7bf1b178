#pragma once

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

/// A text widget: a font text (font file name through the font map, size in points, text colour,
/// alignment, an optional fixed area with wrapping). Its content size is the text's. The node's own
/// colour tints the text colour, and its opacity fades it, like any node. Touch is off unless switched on.
class Text : public Widget {
public:
    static Ref<Text> create();
    static Ref<Text> create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return label_->getFontName(); }
    void setFontSize(float points);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(Color4B color) { label_->setTextColor(color); }
    Color4B getTextColor() const { return label_->getTextColor(); }
    void setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }
    void setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }
    /// 0 x 0: one line per line feed; a width wraps inside it.
    void setTextAreaSize(Size size);
    Size getTextAreaSize() const { return label_->getDimensions(); }
    /// Distance between the tops of two lines, points; 0 uses the font's own.
    void setLineHeight(float points);
    /// Extra space between characters, points.
    void setAdditionalKerning(float points);
    /// A rim round the glyphs (see `Label::setOutline`).
    void setTextOutline(Color4B color, float widthPoints) { label_->setOutline(color, widthPoints); }
    /// The label behind the widget, for the laid-out lines.
    const Label* getLabel() const { return label_.get(); }

    void draw(DrawContext& context, const DrawState& state) override;

protected:
    Text() = default;
    ~Text() override = default;

private:
    void followLabelSize();
    Ref<Label> label_;
};

} // namespace engine
