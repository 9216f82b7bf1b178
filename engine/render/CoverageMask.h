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
    void cover(int y, int x0, int x1);
    /// Whether columns [x0, x1) of row y are all covered (true when x0 >= x1).
    bool isCovered(int y, int x0, int x1) const;

private:
    int wordsPerRow_ = 0;
    std::vector<std::uint64_t> bits_;
    bool empty_ = true;
};

} // namespace engine
