#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The process's one random source. Seedable so that tests and headless runs repeat exactly.
class Random {
public:
    static Random& shared();

    void seed(std::uint64_t value) { engine_.seed(value); }
    /// Uniform over [low, high], both included; high < low yields low.
    int uniformInt(int low, int high);
    /// Uniform over [low, high).
    float uniformReal(float low, float high);

private:
    std::mt19937_64 engine_{std::random_device{}()};
};

} // namespace engine
