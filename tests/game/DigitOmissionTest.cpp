/*
 * Pins down how large numbers are shortened for display and how trailing zeros are cut from the
 * result. Both tests run through a table of cases, with a trace that names the failing one.
 */
#include "GameFixture.h"

namespace {

TEST(DigitOmission, ShortensLargeNumbersWithMyriadUnits) {
    struct Case {
        double value;
        bool trim;
        std::string text;
    };
    // From 10000 up, the number is divided by the largest unit that fits, units being 10^4 apart,
    // and shown with at most two decimals and four digits in all: 1234567 gives 123.5万. Rounding
    // can add a digit, as 99999 is 9.9999 units and becomes 10.00. Negative numbers stay
    // unshortened, and past the last unit, 10^52, the digits simply grow.
    for (const Case& c : {
             Case{0, true, "0"},
             Case{9999, true, "9999"},
             Case{9999.4, true, "9999"},
             Case{9999.5, true, "10000"}, // rounds half to even below the first unit
             Case{-12345, true, "-12345"},
             Case{-1e20, false, "-100000000000000000000"},
             Case{10000, true, "1万"},
             Case{12345, true, "1.23万"},
             Case{123456, true, "12.35万"},
             Case{1234567, true, "123.5万"},
             Case{12345678, true, "1235万"},
             Case{12345678, false, "1235万"},
             Case{99999, true, "10万"},
             Case{99999, false, "10.00万"},
             Case{100000, true, "10万"},
             Case{100000, false, "10.00万"},
             Case{1200000, true, "120万"},
             Case{1200000, false, "120.0万"},
             Case{100000000, true, "1億"},
             Case{100000000, false, "1.00億"},
             Case{1.5e12, true, "1.5兆"},
             Case{1e16, true, "1京"},
             Case{2.5e20, true, "2.5垓"},
             Case{1e23, false, "1000垓"}, // four digits before the unit exactly at 10^(E+3)
             Case{1e24, true, "1予"},
             Case{1e28, true, "1穣"},
             Case{1e32, true, "1溝"},
             Case{1e36, true, "1澗"},
             Case{1e40, true, "1正"},
             Case{1e44, true, "1載"},
             Case{1e48, true, "1極"},
             Case{1e52, true, "1恒河沙"},
             Case{1e52, false, "1.00恒河沙"},
             Case{1e55, true, "1000恒河沙"},
             Case{1e60, true, "100000000恒河沙"},
         }) {
        SCOPED_TRACE(testing::Message() << c.value << (c.trim ? " trimmed" : ""));
        EXPECT_EQ(Common::digitOmission(c.value, c.trim), c.text);
    }
}

TEST(DigitOmission, ZeroCutDropsTrailingZerosThenThePoint) {
    struct Case {
        std::string before;
        std::string after;
    };
    // Only zeros after a point may go: "100.0" loses its zero and then the point, whereas "100"
    // has no point and must keep both zeros. Empty text stays empty.
    for (const Case& c : {Case{"1.50", "1.5"}, Case{"2.00", "2"}, Case{"10.00", "10"}, Case{"100.0", "100"},
                          Case{"1.23", "1.23"}, Case{"0.0", "0"}, Case{"100", "100"}, Case{"", ""}}) {
        SCOPED_TRACE(c.before);
        std::string text = c.before;
        Common::zeroCut(text);
        EXPECT_EQ(text, c.after);
    }
}

} // namespace
