#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hanatama {

/// The work times of the frames of one game in a window (from a frame's start to its picture shown),
/// for --timing.
class FrameTimes {
public:
    /// A frame that takes longer misses the next refresh of a 60 Hz display.
    static constexpr double kBudgetMilliseconds = 1000.0 / 60;

    struct Distribution {
        std::size_t frames = 0;
        /// Nearest rank: the time no more than half (or 99 %) of the frames exceed.
        double median = 0;
        double p99 = 0;
        double worst = 0;
        std::size_t overBudget = 0;
    };

    /// `stageChange`: the frame in which a stage changed, kept apart too.
    void add(double milliseconds, bool stageChange);
    bool empty() const { return all_.empty(); }
    Distribution distribution() const { return distributionOf(all_); }
    Distribution stageChanges() const { return distributionOf(stageChanges_); }
    /// One line: the distribution of every frame, then that of the stage-change frames.
    std::string describe() const;
    void clear();

private:
    static Distribution distributionOf(std::vector<double> milliseconds);

    std::vector<double> all_;
    std::vector<double> stageChanges_;
};

} // namespace hanatama
