#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

/// The scores submitted on this machine, kept in a JSON file of the data folder: the best score, the
/// highest stage and the highest eaten count ever submitted, and the ten best submissions by score.
/// A missing or unreadable file starts an empty board. Main thread only.
class Leaderboard {
public:
    static constexpr std::size_t kTopCount = 10;

    struct Entry {
        std::int64_t score = 0;
        int stage = 0;
        int eaten = 0;
    };

    explicit Leaderboard(std::filesystem::path file);

    /// Records a submission and saves the board; false when it cannot be saved.
    bool submit(const Entry& entry);

    /// Each field the best of its own kind (not of one submission).
    const Entry& best() const { return best_; }
    /// Highest score first; equal scores in submission order.
    const std::vector<Entry>& top() const { return top_; }
    bool empty() const { return top_.empty(); }

private:
    void load();
    bool save() const;

    std::filesystem::path file_;
    Entry best_;
    std::vector<Entry> top_;
};
