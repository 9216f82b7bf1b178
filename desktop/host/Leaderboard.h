#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// The leaderboard of this machine, kept in a JSON file of the data folder: the ten best games played
/// here, each with its own score, stage, eaten count and date, and the best of each kind ever submitted
/// by the game's ranking call. A missing or unreadable file starts an empty board. Main thread only.
class Leaderboard {
public:
    static constexpr std::size_t kTopCount = 10;

    struct Entry {
        std::int64_t score = 0;
        int stage = 0;
        int eaten = 0;
        /// Local calendar date, "YYYY/MM/DD"; empty for games kept before dates were recorded.
        std::string date;
    };

    explicit Leaderboard(std::filesystem::path file);

    /// Records a submission of the game's ranking call and saves the board; false when it cannot be
    /// saved.
    bool submit(const Entry& entry);
    /// Records a finished game and saves the board. Its rank among the kept games (1 + the number of
    /// kept games that scored more), also when it scored too little to be kept; 0 when the board
    /// cannot be saved.
    int recordGame(const Entry& game);

    /// Each field the best of its own kind (not of one submission).
    const Entry& best() const { return best_; }
    /// The kept games, highest score first; equal scores in the order they were played.
    const std::vector<Entry>& top() const { return top_; }
    bool empty() const { return top_.empty(); }

private:
    void load();
    bool save() const;

    std::filesystem::path file_;
    Entry best_;
    std::vector<Entry> top_;
};
