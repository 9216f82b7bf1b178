#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextLayout.h"

#include <SDL2/SDL_ttf.h>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A text node. Two kinds:
/// - font text: a TrueType/OpenType font by file name (resolved through the font map) at a size in
///   points, drawn from a texture that is made again only when the text or its style changes;
/// - character-map text: a picture strip of fixed-size glyph cells, left to right and top to bottom,
///   the first cell showing `startCharMap`; each character of the text picks its cell.
/// The content size is the fixed dimensions when given, else the text's own size. The anchor is the
/// centre. The text colour and the node's colour (tints, cascades) multiply.
class Label : public Node {
public:
    /// An empty font text in the system face at 24 points.
    static Ref<Label> create();
    /// `dimensions` 0 x 0: one line per line feed, no wrapping. Width only: wraps, height follows.
    static Ref<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                    Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                    TextVAlignment vAlign = TextVAlignment::Top);
    /// The same, for the font names the game passes as "system" fonts (they resolve the same way).
    static Ref<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                           float fontSize, Size dimensions = {},
                                           TextHAlignment hAlign = TextHAlignment::Left,
                                           TextVAlignment vAlign = TextVAlignment::Top);
    /// Null when the picture is missing or a cell is larger than it.
    static Ref<Label> createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                        int startCharMap);
    static Ref<Label> createWithCharMap(Ref<Texture> charMap, int itemWidth, int itemHeight,
                                        int startCharMap);

    bool init() override;

    // --- text and style -----------------------------------------------------------------------------
    /// UTF-8. Setting the text it already has costs nothing.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    bool isCharMap() const { return charMap_.get() != nullptr; }

    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontName_; }
    void setSystemFontName(const std::string& fontName) { setFontName(fontName); }
    void setFontSize(float points);
    float getFontSize() const { return fontSize_; }
    void setSystemFontSize(float points) { setFontSize(points); }

    void setTextColor(Color4B color) { textColor_ = color; }
    Color4B getTextColor() const { return textColor_; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    /// Distance between the tops of two lines, points; 0 uses the font's own.
    void setLineHeight(float points);
    float getLineHeight() const;
    /// Extra space between characters, points.
    void setAdditionalKerning(float points);
    float getAdditionalKerning() const { return kerning_; }

    /// Font text: a rim of `widthPoints` (0: none, at most `kMaxOutlinePoints`) drawn in `color` under
    /// the glyphs, so that the text reads on any background. The node's colour does not tint it.
    void setOutline(Color4B color, float widthPoints);
    Color4B getOutlineColor() const { return outlineColor_; }
    float getOutlineWidth() const { return outlineWidth_; }
    static constexpr float kMaxOutlinePoints = 16;

    /// The lines as laid out now (font text), after wrapping.
    const std::vector<TextLine>& getLines() const { return lines_; }
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }

    /// Font text: the rendered text, made now if the text or style changed since (null for no visible
    /// text). Character map: the glyph strip.
    Texture* getTexture();
    /// Font texts rendered into new textures by every label since the process started; read as a
    /// difference, it shows whether a frame made any text again.
    static std::uint64_t getRenderCount();

    void draw(DrawContext& context, const DrawState& state) override;

protected:
    Label() = default;
    ~Label() override;

private:
    /// The open font of the name, set to the size: looked up before each use, as the sizes share it.
    TTF_Font* font();
    void relayout();
    void render();
    void drawCharMap(DrawContext& context, const DrawState& state);
    void renderOutline(const SDL_Surface& glyphs);

    std::string text_;
    std::string fontName_;
    float fontSize_ = 24;
    Color4B textColor_;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    float lineHeight_ = 0;
    float kerning_ = 0;

    // Font text.
    std::vector<TextLine> lines_;
    float fontLineHeight_ = 0;
    Ref<Texture> rendered_;
    Color4B outlineColor_;
    float outlineWidth_ = 0;
    Ref<Texture> outline_; ///< the glyphs' coverage widened by the outline, `outlineWidth_` past each edge
    bool dirty_ = true;

    // Character map.
    Ref<Texture> charMap_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
};

} // namespace engine
