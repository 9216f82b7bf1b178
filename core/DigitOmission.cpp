/*
 * Shortens large numbers for display by dividing by the biggest fitting power of 10^4 and
 * appending that power's unit. The digits are rounded by fixed, and zeroCut tidies the decimals on
 * request.
 */
#include "core/Common.h"

#include <array>
#include <cstdio>

namespace {

/// One unit per power 10^4, from 10^4 up to 10^52.
constexpr std::array<const char*, 13> kUnits = {"万", "億", "兆", "京", "垓", "予",    "穣",
                                                "溝", "澗", "正", "載", "極", "恒河沙"};

/// Powers of ten as the compiler rounds their literals; std::pow misses some (10^23) by one unit.
constexpr std::array<double, 56> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
    1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27,
    1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41,
    1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55};

std::string fixed(double value, int decimals) {
    // The largest double has 309 digits before the point.
    char text[330];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, static_cast<long double>(value));
    return text;
}

} // namespace

std::string Common::digitOmission(double value, bool trim) {
    // Tries the largest unit first. For 1234567, k = 1 gives 123.4567; 10^6 is reached but 10^7 is
    // not, so one decimal is kept: "123.5万".
    for (int k = static_cast<int>(kUnits.size()); k >= 1; --k) {
        const int exponent = 4 * k;
        // Written as a negated >= so that NaN, like negative values, matches no unit and reaches
        // the plain return at the end.
        if (!(value / kPowersOfTen[exponent] >= 1)) {
            continue;
        }
        const double mantissa = value / kPowersOfTen[exponent];
        std::string text;
        // The highest index is 52 + 3 = 55, the last entry of kPowersOfTen; a further unit needs
        // four more powers.
        if (value / kPowersOfTen[exponent + 3] >= 1) {
            text = fixed(mantissa, 0);
        } else {
            text = fixed(mantissa, value / kPowersOfTen[exponent + 2] >= 1 ? 1 : 2);
            if (trim) {
                zeroCut(text);
            }
        }
        return text + kUnits[k - 1];
    }
    return fixed(value, 0);
}

void Common::zeroCut(std::string& text) {
    if (text.find('.') == std::string::npos) {
        return;
    }
    // The point stops this loop, so zeros of the whole part survive: "10.00" becomes "10." and
    // then "10".
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
}
