/*
 * Readies the mask for reuse, writing to its words only when the size changed or something was
 * covered.
 */
#include "engine/render/CoverageMask.h"

#include <algorithm>

namespace engine {

void CoverageMask::reset(int width, int height) {
    // Rounded up to whole words: 65 columns take 2.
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

} // namespace engine
