/*
 * Breaks text into measured lines and decodes UTF-8 for it. breakLines cuts the text at line feeds
 * and hands each paragraph to layParagraph, which adds up character widths from the caller's
 * GlyphMeasure and wraps when the next character would pass the maximum. The character tests at
 * the top decide where a break is allowed. Nothing is kept between calls.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Characters set one to a cell, between which a line may break.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool neverStartsLine(char32_t c) {
    static constexpr std::u32string_view marks = U"、。，．・：；？！゛゜ヽヾゝゞ々ー）」』】〕〉》”’〜～ぁぃ"
                                                 U"ぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ…‥!),.:;?]}";
    return marks.find(c) != std::u32string_view::npos;
}

bool neverEndsLine(char32_t c) {
    static constexpr std::u32string_view marks = U"（「『【〔〈《“‘([{";
    return marks.find(c) != std::u32string_view::npos;
}

// May a line start at `at` (the break falls between at - 1 and at)?
bool mayBreakBefore(std::u32string_view p, std::size_t at) {
    // Needs at >= 1; the caller asks only for positions after the line's start.
    const char32_t prev = p[at - 1], cur = p[at];
    if (isSpace(cur)) {
        return false; // spaces hang at the end of the line they follow
    }
    if (neverStartsLine(cur) || neverEndsLine(prev)) {
        return false;
    }
    return isSpace(prev) || isWide(prev) || isWide(cur);
}

void layParagraph(std::u32string_view p, float maxWidth, float spacing, const GlyphMeasure& m,
                  std::vector<TextLine>& out) {
    // The width character i adds to a line starting at lineStart. The first character has no left
    // neighbour, so it gets neither spacing nor kerning, and its width changes when a break moves
    // it to a line start.
    auto step = [&](std::size_t lineStart, std::size_t i) {
        float w = m.advance(p[i]);
        if (i > lineStart) {
            w += spacing + (m.pairKerning ? m.pairKerning(p[i - 1], p[i]) : 0.0f);
        }
        return w;
    };
    auto emit = [&](std::size_t from, std::size_t to) {
        // Trailing spaces are dropped before measuring, so they do not shift centred or
        // right-aligned lines.
        while (to > from && isSpace(p[to - 1])) {
            --to;
        }
        TextLine line;
        line.text = std::u32string(p.substr(from, to - from));
        for (std::size_t i = from; i < to; ++i) {
            line.width += step(from, i);
        }
        out.push_back(std::move(line));
    };

    std::size_t start = 0;
    float width = 0;
    std::size_t lastBreak = 0; // 0: none in this line
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i > start && mayBreakBefore(p, i)) {
            lastBreak = i;
        }
        const float w = step(start, i);
        // Spaces never force a break, and i > start leaves at least one character on each line, so
        // even a tiny maxWidth makes progress.
        if (maxWidth > 0 && i > start && !isSpace(p[i]) && width + w > maxWidth) {
            // With characters 10 wide and maxWidth 35, "a bcd" overflows at 'c' (40). The last
            // break is before 'b', so "a" is emitted and the next line starts at 'b'.
            std::size_t at = lastBreak > start ? lastBreak : i;
            // A closing mark that does not fit takes the character before it along.
            if (at == i && neverStartsLine(p[i]) && i - 1 > start) {
                at = i - 1;
            }
            emit(start, at);
            start = at;
            while (start < p.size() && isSpace(p[start])) {
                ++start;
            }
            width = 0;
            lastBreak = 0;
            // The loop's ++i returns to start. No underflow: the break lies past the old start, so
            // start is at least 1 here.
            i = start - 1; // measure the moved characters again on the new line
            continue;
        }
        width += w;
    }
    // Runs for an empty paragraph too, which keeps blank lines.
    emit(start, p.size());
}

} // namespace

std::vector<TextLine> breakLines(std::u32string_view text, float maxWidth, float extraSpacing,
                                 const GlyphMeasure& measure) {
    std::vector<TextLine> lines;
    std::size_t from = 0;
    while (true) {
        std::size_t nl = text.find(U'\n', from);
        std::u32string_view paragraph = text.substr(from, nl == std::u32string_view::npos ? nl : nl - from);
        // Drops the carriage return of a CR LF line end, which would otherwise be laid out as a
        // character.
        if (!paragraph.empty() && paragraph.back() == U'\r') {
            paragraph.remove_suffix(1);
        }
        layParagraph(paragraph, maxWidth, extraSpacing, measure, lines);
        if (nl == std::u32string_view::npos) {
            break;
        }
        // Text ending in a line feed continues with an empty paragraph, so "a\n" gives two lines.
        from = nl + 1;
    }
    return lines;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t c = 0, smallest = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, smallest = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, smallest = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, smallest = 0x10000;
        }
        // A stray continuation byte leaves extra at 0 and fails here, as does a sequence cut off
        // by the end of the text, before anything past it is read.
        bool ok = extra > 0 && i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char cont = static_cast<unsigned char>(s[i + k]);
            ok = (cont & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E3 81 82 goes from 0x3 through 0xC1 to 0x3042.
            c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (!ok || c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a valid character right after the bad byte survives: C3 41
            // becomes U+FFFD and 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

} // namespace engine
