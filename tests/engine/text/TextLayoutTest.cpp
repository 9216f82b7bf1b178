#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Every character 10 points wide; lines as UTF-8 for readable expectations.
std::vector<std::string> lay(const std::string& utf8, float maxWidth, float spacing = 0) {
    GlyphMeasure m;
    m.advance = [](char32_t) { return 10.0f; };
    std::vector<std::string> out;
    for (const TextLine& line : breakLines(decodeUtf8(utf8), maxWidth, spacing, m)) {
        std::string s;
        for (char32_t c : line.text) {
            // Test text is ASCII or three-byte Japanese.
            if (c < 0x80) {
                s += static_cast<char>(c);
            } else {
                // Splits a code point into 4, 6 and 6 bits: U+3042 becomes E3 81 82.
                s += static_cast<char>(0xE0 | (c >> 12));
                s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                s += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        out.push_back(s);
    }
    return out;
}

using Lines = std::vector<std::string>;

// A width of 0 turns wrapping off. In the closing mark case, 「 may not end the first line and
// moves down; the second line would then be 「うえ, but 」 may not start a line, so it takes え along
// and leaves 「う.
TEST(TextLayout, BreaksLinesWhereEachScriptAllows) {
    struct Case {
        const char* what;
        std::string text;
        float maxWidth;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"no width: one line per line feed", "ab\ncd\n", 0, {"ab", "cd", ""}},
        {"Latin breaks after spaces, which hang", "one two three", 75, {"one two", "three"}},
        {"a word wider than the line is cut", "abcdefgh", 30, {"abc", "def", "gh"}},
        {"Japanese breaks between any two characters", "あいうえおかき", 30, {"あいう", "えおか", "き"}},
        {"a full stop never starts a line", "あいう。えお", 30, {"あい", "う。え", "お"}},
        {"an opening bracket never ends a line", "あいう「えお", 40, {"あいう", "「えお"}},
        {"a closing mark that overflows takes the character before it",
         "あい「うえ」",
         30,
         {"あい", "「う", "え」"}},
        {"mixed: Latin inside Japanese keeps its words", "あいabc", 40, {"あい", "abc"}},
        {"a line feed inside wrapping starts over", "ab\ncdef", 30, {"ab", "cde", "f"}},
        {"exactly full fits", "abc", 30, {"abc"}},
        {"empty text is one empty line", "", 50, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lay(c.text, c.maxWidth), c.expected) << c.what;
    }
}

TEST(TextLayout, ExtraSpacingWidensLinesBetweenCharactersOnly) {
    GlyphMeasure m;
    m.advance = [](char32_t) { return 10.0f; };
    std::vector<TextLine> lines = breakLines(U"abc", 0, 2, m);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].width, 34); // 3 x 10 + 2 gaps x 2
    // Three characters take 30 + 2 x 2 = 34 and fit in 35; a fourth would make 46.
    EXPECT_EQ(lay("abcd", 35, 2), (Lines{"abc", "d"}));
}

TEST(TextLayout, PairKerningCountsTowardsTheWidth) {
    GlyphMeasure m;
    m.advance = [](char32_t) { return 10.0f; };
    m.pairKerning = [](char32_t a, char32_t b) { return a == U'A' && b == U'V' ? -3.0f : 0.0f; };
    // Only the pair A, V is kerned, not V, A: 30 - 3 = 27.
    EXPECT_FLOAT_EQ(breakLines(U"AVA", 0, 0, m)[0].width, 27);
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("aé漢😀"), std::u32string(U"aé漢😀"));
    // The literal is split because a hex escape would otherwise take the 'b' as another digit.
    // Each malformed byte gives one replacement character, and decoding resumes at the byte after
    // it.
    EXPECT_EQ(decodeUtf8("a\xFF"
                         "b"),
              std::u32string(U"a\uFFFDb"));
    EXPECT_EQ(decodeUtf8("\xE6\xBC"), std::u32string(U"\uFFFD\uFFFD"));           // cut short
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD"));           // overlong '/'
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD")); // a surrogate
}

} // namespace
