/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions: well-formed text must survive
 * a round trip, and malformed input must come out as U+FFFD.
 */
#include "engine/java/Utf16.h"

#include <gtest/gtest.h>

using namespace std::string_literals;
using engine::utf16ToUtf8;
using engine::utf8ToUtf16;

TEST(Utf16Test, well_formed_text_converts_both_ways_unchanged) {
    // The s suffix keeps the NUL and the b in "a\0b"; a string built from the bare literal would
    // end after a.
    for (const std::string& text : {std::string(""), std::string("ascii"), std::string("ハナタマ"),
                                    std::string("🍙🐟"), "a\0b"s, std::string("\xC2\xA9 \xEF\xBF\xBF")}) {
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
    }
    // U+1F359 less 0x10000 is 0xF359: its upper bits 0x3C give 0xD83C, its lower ten bits 0x359
    // give 0xDF59.
    EXPECT_EQ(utf8ToUtf16("🍙"), (std::u16string{0xD83C, 0xDF59}));
}

TEST(Utf16Test, malformed_input_becomes_replacement_characters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // In these cases each bad byte yields its own U+FFFD, so the cut-short pair E3 81 gives two,
    // and the valid neighbours a and z stay.
    const std::vector<Case> cases = {
        {"\xff", u"\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong slash
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xE3\x81", u"\uFFFD\uFFFD"},                     // cut short
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"a\x80z", u"a\uFFFDz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    }
    // The expected literal is split because \xBD followed directly by b would be read as one
    // longer hex escape.
    EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}), "a\xEF\xBF\xBD"
                                                               "b");
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");
}
