#include "engine/render/CoverageMask.h"

#include <algorithm>

namespace engine {

namespace {

// Bits [from, to) of one word, 0 <= from < to <= 64.
std::uint64_t bitsBetween(int from, int to) {
    const std::uint64_t upTo = to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
    return upTo & ~((std::uint64_t{1} << from) - 1);
}

} // namespace

void CoverageMask::reset(int width, int height) {
    const int words = (std::max(width, 0) + 63) / 64;
    const std::size_t size = static_cast<std::size_t>(words) * static_cast<std::size_t>(std::max(height, 0));
    if (words != wordsPerRow_ || size != bits_.size()) {
        wordsPerRow_ = words;
        bits_.assign(size, 0);
    } else if (!empty_) {
        std::fill(bits_.begin(), bits_.end(), 0);
    }
    empty_ = true;
}

void CoverageMask::cover(int y, int x0, int x1) {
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

bool CoverageMask::isCovered(int y, int x0, int x1) const {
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

} // namespace engine
