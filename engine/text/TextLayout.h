#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One laid-out line: its characters and its width in points.
struct TextLine {
    std::u32string text;
    float width = 0;
};

/// How wide characters are: the advance of one, and the font's kerning between two.
struct GlyphMeasure {
    std::function<float(char32_t)> advance;
    std::function<float(char32_t, char32_t)> pairKerning; // may be empty
};

/// Splits text into lines: at every line feed, and, when `maxWidth` > 0, wherever the next character
/// would pass that width. Latin text breaks after spaces (which then hang, unseen), Japanese text
/// between any two characters, except that closing marks ("。", "」", small kana...) never start a
/// line and opening ones never end it. A word wider than the line is cut where it overflows.
/// `extraSpacing` is added between every two characters of a line.
std::vector<TextLine> breakLines(std::u32string_view text, float maxWidth, float extraSpacing,
                                 const GlyphMeasure& measure);

/// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

} // namespace engine
