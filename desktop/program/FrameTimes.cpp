/*
 * Collects frame times and boils them down to a count, nearest-rank percentiles and a budget
 * check; a stage-change frame goes into both lists, so it counts in the overall figures too.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hanatama {

void FrameTimes::add(double milliseconds, bool stageChange) {
    all_.push_back(milliseconds);
    if (stageChange) {
        stageChanges_.push_back(milliseconds);
    }
}

void FrameTimes::clear() {
    all_.clear();
    stageChanges_.clear();
}

// Takes the list by value, because sorting must not reorder the stored frames.
FrameTimes::Distribution FrameTimes::distributionOf(std::vector<double> milliseconds) {
    Distribution d;
    d.frames = milliseconds.size();
    // Keeps rank and back() from reading an empty list; the figures stay 0.
    if (milliseconds.empty()) {
        return d;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    auto rank = [&](double share) {
        const auto n = static_cast<double>(milliseconds.size());
        // With 10 frames the median is ceil(5.0) = 5, index 4, and p99 is ceil(9.9) = 10, index 9.
        const auto at = static_cast<std::size_t>(std::ceil(share * n));
        return milliseconds[std::max<std::size_t>(at, 1) - 1];
    };
    d.median = rank(0.5);
    d.p99 = rank(0.99);
    d.worst = milliseconds.back();
    // upper_bound passes over times equal to the budget, so only longer ones count.
    d.overBudget = static_cast<std::size_t>(
        milliseconds.end() - std::upper_bound(milliseconds.begin(), milliseconds.end(), kBudgetMilliseconds));
    return d;
}

std::string FrameTimes::describe() const {
    const Distribution d = distribution();
    const Distribution s = stageChanges();
    char line[256];
    std::snprintf(
        line, sizeof line,
        "%zu frames, median %.1f ms, p99 %.1f ms, worst %.1f ms, %zu over %.1f ms; %zu stage changes, "
        "worst %.1f ms",
        d.frames, d.median, d.p99, d.worst, d.overBudget, kBudgetMilliseconds, s.frames, s.worst);
    return line;
}

} // namespace hanatama
