/*
 * Draws numbers from one shared engine, returning `low` for an empty or reversed range because the
 * standard distributions need ordered bounds.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
    static Random instance;
    return instance;
}

int Random::uniformInt(int low, int high) {
    if (high <= low) {
        return low;
    }
    return std::uniform_int_distribution<int>(low, high)(engine_);
}

float Random::uniformReal(float low, float high) {
    if (high <= low) {
        return low;
    }
    return std::uniform_real_distribution<float>(low, high)(engine_);
}

} // namespace engine
