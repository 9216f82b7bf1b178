/*
 * Lays out text and draws it as tinted quads. Setters that change measurements go through
 * relayout, which breaks the lines, sets the content size and marks the texture stale; alignment
 * and outline width only mark it stale. The texture is rebuilt lazily: draw asks getTexture, which
 * calls render when needed, and render blends cached glyphs onto a white canvas and derives the
 * outline from it. Colours are applied at draw time, so changing them rebuilds nothing.
 * Character-map labels skip all rendering and draw one quad per character straight from the strip.
 */
#include "engine/text/Label.h"

#include "engine/render/TextureCache.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontMap.h"
#include "engine/text/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

int pixelsOf(float fontSize) {
    return static_cast<int>(std::lround(fontSize));
}

// White, fully transparent: the draw call tints the coverage, and filtered edges stay white.
// A plain loop: SDL_FillRect writes past the cache, and the glyphs are laid over it at once.
void fillClearWhite(SDL_Surface* canvas) {
    constexpr Uint32 kClearWhite = 0x00FFFFFF; // RGBA32 in memory: 255, 255, 255, 0
    for (int y = 0; y < canvas->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * canvas->pitch);
        std::fill_n(row, canvas->w, kClearWhite);
    }
}

// Lays a white glyph's coverage over a white canvas ("over" on alpha alone): glyphs of a line may
// overlap (kerning, italics) and must not darken each other's edges.
void blendCoverage(SDL_Surface* dst, const SDL_Surface* rgba, int x0, int y0) {
    // Clips the glyph to the canvas, so it may hang over any edge: with x0 = -3 the first three
    // source columns are skipped, and a glyph wholly outside gives an empty range.
    const int xFrom = std::max(0, -x0), xTo = std::min(rgba->w, dst->w - x0);
    const int yFrom = std::max(0, -y0), yTo = std::min(rgba->h, dst->h - y0);
    for (int y = yFrom; y < yTo; ++y) {
        const auto* src =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch + 3;
        auto* out = static_cast<Uint8*>(dst->pixels) + static_cast<std::ptrdiff_t>(y0 + y) * dst->pitch + 3;
        for (int x = xFrom; x < xTo; ++x) {
            const unsigned a = src[x * 4];
            if (a == 0) {
                continue;
            }
            Uint8& d = out[(x0 + x) * 4];
            // Alpha "over": 128 laid on 128 gives 128 + 128 * 127 / 255 = 191. The sum can't pass
            // 255, so the cast loses nothing.
            d = static_cast<Uint8>(a + d * (255 - a) / 255);
        }
    }
}

} // namespace

Ref<Label> Label::create() {
    return createInitialized<Label>();
}

Ref<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // The fields are set directly rather than through the setters, so the text is laid out once
    // with all of them in place instead of once per property.
    Ref<Label> l = create();
    l->fontName_ = fontFile;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->text_ = text;
    l->relayout();
    return l;
}

Ref<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithTTF(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

Ref<Label> Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                    int startCharMap) {
    return createWithCharMap(TextureCache::shared().addImage(charMapFile), itemWidth, itemHeight,
                             startCharMap);
}

Ref<Label> Label::createWithCharMap(Ref<Texture> charMap, int itemWidth, int itemHeight, int startCharMap) {
    // These checks also protect drawCharMap, which divides by the cell size and takes a remainder
    // by the column count: a cell no larger than the picture guarantees at least one column and
    // one row.
    if (!charMap || itemWidth <= 0 || itemHeight <= 0 || itemWidth > charMap->getPixelsWide() ||
        itemHeight > charMap->getPixelsHigh()) {
        return nullptr;
    }
    Ref<Label> l = create();
    l->charMap_ = std::move(charMap);
    l->itemWidth_ = itemWidth;
    l->itemHeight_ = itemHeight;
    l->startChar_ = startCharMap;
    l->relayout();
    return l;
}

Label::~Label() = default;

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    return Node::init();
}

// --- setters ----------------------------------------------------------------------------------------

void Label::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        relayout();
    }
}

void Label::setFontName(const std::string& fontFile) {
    if (fontFile != fontName_) {
        fontName_ = fontFile;
        relayout();
    }
}

void Label::setFontSize(float points) {
    if (points != fontSize_) {
        fontSize_ = points;
        relayout();
    }
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which means "not fixed" on that axis.
    Size d(std::max(0.0f, width), std::max(0.0f, height));
    if (d != dimensions_) {
        dimensions_ = d;
        relayout();
    }
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a != hAlign_) {
        hAlign_ = a;
        // Alignment moves lines inside the box but changes neither the breaks nor the content
        // size, so a new render is enough.
        dirty_ = true;
    }
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a != vAlign_) {
        vAlign_ = a;
        dirty_ = true;
    }
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    setHorizontalAlignment(h);
    setVerticalAlignment(v);
}

void Label::setLineHeight(float points) {
    if (points != lineHeight_) {
        lineHeight_ = std::max(0.0f, points);
        relayout();
    }
}

float Label::getLineHeight() const {
    // A set height of 0 falls back to the line skip that relayout read from the font.
    return lineHeight_ > 0 ? lineHeight_ : fontLineHeight_;
}

void Label::setAdditionalKerning(float points) {
    if (points != kerning_) {
        kerning_ = points;
        relayout();
    }
}

void Label::setOutline(Color4B color, float widthPoints) {
    const float width = std::clamp(widthPoints, 0.0f, kMaxOutlinePoints);
    outlineColor_ = color;
    // Only the width shapes the outline texture. The colour is applied in draw, so a change of
    // colour alone needs no render; nor does the outline count towards the content size, so no
    // relayout is needed either.
    if (width != outlineWidth_) {
        outlineWidth_ = width;
        dirty_ = true;
    }
}

// --- layout and rendering ---------------------------------------------------------------------------

TTF_Font* Label::font() {
    return FontCache::shared().getFont(FontMap::shared().resolve(fontName_), pixelsOf(fontSize_));
}

void Label::relayout() {
    dirty_ = true;
    if (charMap_) {
        // Counts decoded characters, not bytes: "120" in cells of 16 x 20 gives 48 x 20.
        // Characters without a cell still count, as drawCharMap leaves their place empty.
        const float n = static_cast<float>(decodeUtf8(text_).size());
        setContentSize({n * static_cast<float>(itemWidth_), static_cast<float>(itemHeight_)});
        return;
    }
    TTF_Font* font = this->font();
    // Cleared before the font is checked, so a font that can't be opened leaves no lines and the
    // size falls back to the fixed dimensions, or 0.
    lines_.clear();
    fontLineHeight_ = 0;
    if (font) {
        fontLineHeight_ = static_cast<float>(TTF_FontLineSkip(font));
        GlyphMeasure measure;
        measure.advance = [font](char32_t c) {
            int advance = 0;
            // A glyph whose metrics can't be read takes no width.
            if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
                return 0.0f;
            }
            return static_cast<float>(advance);
        };
        measure.pairKerning = [font](char32_t a, char32_t b) {
            return static_cast<float>(std::max(-1000, TTF_GetFontKerningSizeGlyphs32(font, a, b)));
        };
        lines_ = breakLines(decodeUtf8(text_), dimensions_.width, kerning_, measure);
    }
    float textWidth = 0;
    for (const TextLine& l : lines_) {
        textWidth = std::max(textWidth, l.width);
    }
    const float textHeight = static_cast<float>(lines_.size()) * getLineHeight();
    // Each axis is decided on its own, a fixed dimension winning over the measured one. Measured
    // sizes round up, so a text 40.2 wide gets 41 and its last column is not cut off.
    setContentSize({dimensions_.width > 0 ? dimensions_.width : std::ceil(textWidth),
                    dimensions_.height > 0 ? dimensions_.height : std::ceil(textHeight)});
}

namespace {
std::uint64_t renderCount = 0;
} // namespace

std::uint64_t Label::getRenderCount() {
    return renderCount;
}

void Label::render() {
    ++renderCount;
    // Cleared before the early returns below, so a label that can't be rendered is not tried again
    // every frame, only after its next change.
    dirty_ = false;
    // The old textures live until the new ones are made, so a new one never takes their address.
    Ref<Texture> previous = std::move(rendered_);
    Ref<Texture> previousOutline = std::move(outline_);
    // Fetched again rather than kept from relayout: sizes share one open font, and another label
    // may have set a different size since.
    TTF_Font* font = this->font();
    const Size box = getContentSize();
    const int w = static_cast<int>(std::ceil(box.width)), h = static_cast<int>(std::ceil(box.height));
    if (!font || w <= 0 || h <= 0) {
        return;
    }
    // Not createRgbaSurface: every pixel is written below, and its clearing writes past the cache.
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!canvas) {
        return;
    }
    fillClearWhite(canvas.get());
    const float lineHeight = getLineHeight();
    const float blockHeight = static_cast<float>(lines_.size()) * lineHeight;
    float top = 0;
    // Two lines of 30 in a box of 100 start at 20 when centred and at 40 at the bottom. A block
    // taller than its box gives a negative top, and blendCoverage cuts off what falls outside.
    if (vAlign_ == TextVAlignment::Center) {
        top = (box.height - blockHeight) / 2;
    } else if (vAlign_ == TextVAlignment::Bottom) {
        top = box.height - blockHeight;
    }
    // Centres the font's height in the line's slot: a line height of 40 and a font height of 30
    // leave 5 above. It turns negative when lines are set tighter than the font.
    const float glyphTop = (lineHeight - static_cast<float>(TTF_FontHeight(font))) / 2;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TextLine& line = lines_[i];
        float pen = 0;
        if (hAlign_ == TextHAlignment::Center) {
            pen = (box.width - line.width) / 2;
        } else if (hAlign_ == TextHAlignment::Right) {
            pen = box.width - line.width;
        }
        const int y = static_cast<int>(std::lround(top + static_cast<float>(i) * lineHeight + glyphTop));
        for (std::size_t k = 0; k < line.text.size(); ++k) {
            const char32_t c = line.text[k];
            // Spacing goes between characters, so the first one of a line gets none; breakLines is
            // given the same extra spacing for the width used in alignment.
            if (k > 0) {
                pen +=
                    kerning_ + static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, line.text[k - 1], c));
            }
            // The reference is used up within this pass, before the next get can empty the cache.
            const CachedGlyph& glyph = GlyphCache::shared().get(font, pixelsOf(fontSize_), c);
            if (glyph.coverage) {
                // A glyph reaching left of its pen is rendered shifted right by that much.
                blendCoverage(canvas.get(), glyph.coverage.get(),
                              static_cast<int>(std::lround(pen)) + std::min(0, glyph.minX), y);
            }
            pen += static_cast<float>(glyph.advance);
        }
    }
    // Must come before the canvas is moved into its texture, as the outline is computed from the
    // canvas pixels.
    if (outlineWidth_ > 0) {
        renderOutline(*canvas);
    }
    rendered_ = Texture::createWithSurface(std::move(canvas));
}

// The glyphs' coverage, each pixel the most of the glyph pixels within the outline's reach (a disc).
void Label::renderOutline(const SDL_Surface& glyphs) {
    // Rounded up so that a fractional width fits: 1.5 gives 2, and a 100 x 30 canvas gets a 104 x
    // 34 rim. draw offsets the rim by the same rounded value.
    const int r = static_cast<int>(std::ceil(outlineWidth_));
    SurfacePtr rim(
        SDL_CreateRGBSurfaceWithFormat(0, glyphs.w + 2 * r, glyphs.h + 2 * r, 32, SDL_PIXELFORMAT_RGBA32));
    if (!rim) {
        return;
    }
    fillClearWhite(rim.get());
    std::vector<std::pair<int, int>> disc;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            // Compares with the exact width, not the rounded one: at 1.5 the limit is 2.25, so (1,
            // 1) is in and (2, 0) is out, leaving nine offsets.
            if (static_cast<float>(dx * dx + dy * dy) <= outlineWidth_ * outlineWidth_) {
                disc.emplace_back(dx, dy);
            }
        }
    }
    // The rim is larger than the canvas and the disc reaches further still, so positions outside
    // the canvas must read as transparent.
    const auto alphaAt = [&glyphs](int x, int y) -> Uint8 {
        if (x < 0 || y < 0 || x >= glyphs.w || y >= glyphs.h) {
            return 0;
        }
        return static_cast<const Uint8*>(
            glyphs.pixels)[static_cast<std::ptrdiff_t>(y) * glyphs.pitch + x * 4 + 3];
    };
    for (int y = 0; y < rim->h; ++y) {
        auto* out = static_cast<Uint8*>(rim->pixels) + static_cast<std::ptrdiff_t>(y) * rim->pitch;
        for (int x = 0; x < rim->w; ++x) {
            Uint8 most = 0;
            for (const auto& [dx, dy] : disc) {
                most = std::max(most, alphaAt(x - r + dx, y - r + dy));
                // Nothing can exceed full coverage, so the rest of the disc is skipped.
                if (most == 255) {
                    break;
                }
            }
            // Only alpha is written; the colour stays the white of the fill, ready for tinting.
            out[x * 4 + 3] = most;
        }
    }
    outline_ = Texture::createWithSurface(std::move(rim));
}

Texture* Label::getTexture() {
    if (charMap_) {
        return charMap_.get();
    }
    if (dirty_) {
        render();
    }
    return rendered_.get();
}

void Label::draw(DrawContext& context, const DrawState& state) {
    DrawState tinted = state;
    // Channels multiply on a 0 to 255 scale: 200 with a text colour of 128 gives 100.
    tinted.color = {static_cast<unsigned char>(state.color.r * textColor_.r / 255),
                    static_cast<unsigned char>(state.color.g * textColor_.g / 255),
                    static_cast<unsigned char>(state.color.b * textColor_.b / 255)};
    tinted.opacity = state.opacity * textColor_.a / 255.0f;
    if (charMap_) {
        drawCharMap(context, tinted);
        return;
    }
    // Has to run before outline_ is read, since it may render and replace both textures.
    Texture* t = getTexture();
    if (!t) {
        return;
    }
    if (outline_ && outlineWidth_ > 0) {
        // Starts from the untinted state, so the text colour and its alpha leave the rim alone,
        // while the node's opacity still fades it.
        DrawState rim = state;
        rim.color = {outlineColor_.r, outlineColor_.g, outlineColor_.b};
        rim.opacity = state.opacity * outlineColor_.a / 255.0f;
        const float r = std::ceil(outlineWidth_);
        TexturedQuad o;
        o.texture = outline_.get();
        o.sourcePixels = Rect({0, 0}, outline_->getContentSize());
        // Shifted by the rim's margin so both textures line up, and drawn first so the glyphs
        // cover its inner part.
        o.localRect = Rect(-r, -r, o.sourcePixels.size.width, o.sourcePixels.size.height);
        context.drawQuad(rim, o);
    }
    TexturedQuad q;
    q.texture = t;
    q.sourcePixels = Rect({0, 0}, t->getContentSize());
    q.localRect = q.sourcePixels;
    context.drawQuad(tinted, q);
}

void Label::drawCharMap(DrawContext& context, const DrawState& state) {
    const int columns = charMap_->getPixelsWide() / itemWidth_;
    const int rows = charMap_->getPixelsHigh() / itemHeight_;
    const std::u32string chars = decodeUtf8(text_);
    TexturedQuad q;
    q.texture = charMap_.get();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // With a first cell of 48 ('0'), '7' (55) picks cell 7; in a strip four columns wide that
        // is column 3 of row 1, counted from the top.
        const long cell = static_cast<long>(chars[i]) - startChar_;
        if (cell < 0 || cell >= static_cast<long>(columns) * rows) {
            continue; // no glyph: leaves its cell empty
        }
        const float w = static_cast<float>(itemWidth_), h = static_cast<float>(itemHeight_);
        q.sourcePixels =
            Rect(static_cast<float>(cell % columns) * w, static_cast<float>(cell / columns) * h, w, h);
        // Placed by index in the text, so a skipped character leaves a gap and the drawn width
        // matches the content size.
        q.localRect = Rect(static_cast<float>(i) * w, 0, w, h);
        context.drawQuad(state, q);
    }
}

} // namespace engine
