#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The process's one random source. Seedable so that tests and headless runs repeat exactly; its
/// state is the seed and the count of values drawn since, so a recorded game can start where the
/// original did.
class Random {
public:
    static Random& shared();

    void seed(std::uint64_t value);
    /// Uniform over [low, high], both included; high < low yields low.
    int uniformInt(int low, int high);
    /// Uniform over [low, high).
    float uniformReal(float low, float high);

    std::uint64_t getSeed() const { return source_.seed; }
    /// Raw values drawn since the last seeding.
    std::uint64_t getDraws() const { return source_.draws; }
    /// Seeds with `value` and skips `draws` values: the state of `getSeed`, `getDraws` again.
    void restore(std::uint64_t value, std::uint64_t draws);

private:
    /// The engine behind the distributions, counting what they take.
    struct CountingSource {
        using result_type = std::mt19937_64::result_type;
        static constexpr result_type min() { return std::mt19937_64::min(); }
        static constexpr result_type max() { return std::mt19937_64::max(); }
        result_type operator()() {
            ++draws;
            return engine();
        }
        std::mt19937_64 engine;
        std::uint64_t seed = 0;
        std::uint64_t draws = 0;
    };
    CountingSource source_ = withSeed(std::random_device{}());

    static CountingSource withSeed(std::uint64_t value);
};

} // namespace engine
