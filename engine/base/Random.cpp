/*
 * Every draw passes through the counting source, and seeding replaces that source whole, so the
 * seed and count are enough for restore to rebuild the state.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
    static Random instance;
    return instance;
}

Random::CountingSource Random::withSeed(std::uint64_t value) {
    CountingSource source;
    source.engine.seed(value);
    source.seed = value;
    return source;
}

void Random::seed(std::uint64_t value) {
    source_ = withSeed(value);
}

void Random::restore(std::uint64_t value, std::uint64_t draws) {
    source_ = withSeed(value);
    // Skips on the inner engine, which bypasses the counter, so the count is set separately.
    source_.engine.discard(draws);
    source_.draws = draws;
}

int Random::uniformInt(int low, int high) {
    // An empty or single-value range, such as 3 to 3, returns without drawing, leaving the count
    // unchanged.
    if (high <= low) {
        return low;
    }
    return std::uniform_int_distribution<int>(low, high)(source_);
}

float Random::uniformReal(float low, float high) {
    if (high <= low) {
        return low;
    }
    return std::uniform_real_distribution<float>(low, high)(source_);
}

} // namespace engine
