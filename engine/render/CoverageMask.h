#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// One bit per output pixel: set where an opaque pixel lands that is drawn after whatever is asked
/// about, so that what lies below it cannot show. Rows of 64-bit words.
class CoverageMask {
public:
    /// Every pixel uncovered, for an output of that size.
    void reset(int width, int height);
    /// Nothing covered yet: every test would fail.
    bool isEmpty() const { return empty_; }
    /// Covers columns [x0, x1) of row y; the caller keeps them inside the output.
    void cover(int y, int x0, int x1) {
        if (x0 >= x1) {
            return;
        }
        std::uint64_t* row = bits_.data() + static_cast<std::ptrdiff_t>(y) * wordsPerRow_;
        const int first = x0 >> 6, last = (x1 - 1) >> 6;
        if (first == last) {
            row[first] |= bitsBetween(x0 & 63, ((x1 - 1) & 63) + 1);
        } else {
            row[first] |= bitsBetween(x0 & 63, 64);
            for (int w = first + 1; w < last; ++w) {
                row[w] = ~std::uint64_t{0};
            }
            row[last] |= bitsBetween(0, ((x1 - 1) & 63) + 1);
        }
        empty_ = false;
    }
    /// Whether columns [x0, x1) of row y are all covered (true when x0 >= x1).
    bool isCovered(int y, int x0, int x1) const {
        if (x0 >= x1) {
            return true;
        }
        const std::uint64_t* row = bits_.data() + static_cast<std::ptrdiff_t>(y) * wordsPerRow_;
        const int first = x0 >> 6, last = (x1 - 1) >> 6;
        if (first == last) {
            const std::uint64_t want = bitsBetween(x0 & 63, ((x1 - 1) & 63) + 1);
            return (row[first] & want) == want;
        }
        const std::uint64_t head = bitsBetween(x0 & 63, 64), tail = bitsBetween(0, ((x1 - 1) & 63) + 1);
        if ((row[first] & head) != head || (row[last] & tail) != tail) {
            return false;
        }
        for (int w = first + 1; w < last; ++w) {
            if (row[w] != ~std::uint64_t{0}) {
                return false;
            }
        }
        return true;
    }

private:
    // Bits [from, to) of one word, 0 <= from < to <= 64. Inline: the mask is asked a few rows per draw.
    static std::uint64_t bitsBetween(int from, int to) {
        const std::uint64_t upTo = to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
        return upTo & ~((std::uint64_t{1} << from) - 1);
    }

    int wordsPerRow_ = 0;
    std::vector<std::uint64_t> bits_;
    bool empty_ = true;
};

} // namespace engine
