#include "core/Common.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

/// One unit per power 10^4, from 10^4 up to 10^52.
constexpr std::array<const char*, 13> kUnits = {"万", "億", "兆", "京", "垓", "予",    "穣",
                                                "溝", "澗", "正", "載", "極", "恒河沙"};

std::string fixed(double value, int decimals) {
    // The largest double has 309 digits before the point.
    char text[330];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, static_cast<long double>(value));
    return text;
}

} // namespace

std::string Common::digitOmission(double value, bool trim) {
    for (int k = static_cast<int>(kUnits.size()); k >= 1; --k) {
        const int exponent = 4 * k;
        if (!(value / std::pow(10.0, exponent) >= 1)) {
            continue;
        }
        const double mantissa = value / std::pow(10.0, exponent);
        std::string text;
        if (value / std::pow(10.0, exponent + 3) >= 1) {
            text = fixed(mantissa, 0);
        } else {
            text = fixed(mantissa, value / std::pow(10.0, exponent + 2) >= 1 ? 1 : 2);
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
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
}
