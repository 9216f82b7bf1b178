/*
 * Picks one of two networks for a request by comparing a single random integer with the first
 * weight. Missing or non-finite weights count as 0 before the sum is truncated to the upper end of
 * the draw.
 */
#include "native/AdNetworkChoice.h"

#include "engine/base/Random.h"

#include <climits>
#include <cmath>

namespace {

float weightAt(const std::vector<float>& rates, std::size_t index) {
    return index < rates.size() && std::isfinite(rates[index]) ? rates[index] : 0.0f;
}

/// Truncation toward zero, kept inside the int range (a plain conversion is undefined outside it).
int truncatedTotal(double total) {
    if (total >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (total <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(total);
}

} // namespace

bool isAdmobDrawn(const std::vector<float>& rates) {
    float admob = 50.0f;
    float adGeneration = 50.0f;
    if (!rates.empty()) {
        admob = weightAt(rates, 0);
        adGeneration = weightAt(rates, 1);
    }
    int total = truncatedTotal(static_cast<double>(admob) + static_cast<double>(adGeneration));
    int k = engine::Random::shared().uniformInt(0, total);
    // With 50 and 50, k is one of 0 to 100, and 0 to 49 give true.
    return static_cast<float>(k) < admob;
}
