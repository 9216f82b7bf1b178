#pragma once

#include "core/Common.h"
#include "core/Enums.h"
#include "core/GameParameter.h"
#include "core/Structs.h"
#include "engine/actions/Repeat.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

/// The state of the game being played, the stage rules, the upgrade curves, the geometry of the
/// zooming play field, the two enemy tables and the picture-book records. Other code reads and writes
/// the fields directly; main thread only.
class GameManager : public GameParameter {
public:
    /// One CSV record: column name → text.
    using ValueMap = std::map<std::string, std::string>;

    /// Created on first use, destroyed at process exit.
    static GameManager* getInstance();

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // --- the game's state, beyond the fields of GameParameter --------------------------------------
    /// Called first by `resetGameParameter`, before anything of the new game is read: the program
    /// notes there what a game starts from (a replay's start), or puts a recorded start back.
    std::function<void()> gameResetCallback;
    /// Pattern rows by stage key; rows of one key in file order.
    std::multimap<int, Structs::EnemyPackage> enemyPackages;
    /// Detail rows by design number; rows of one key in file order.
    std::multimap<int, Structs::EnemyDetailStructure> enemyDetails;
    /// The kinds still undiscovered when the game began.
    std::map<int, Enums::EnemyDiscoveryStatus> discoveryStatuses;
    /// Eaten in this game, for every kind 1..35.
    std::map<int, int> ateCounts;

    // --- game and stage rules -------------------------------------------------------------------------
    /// Refreshes the upgrade levels cached by UDManager.
    void setGameData();
    /// Starts a new game's state. The tables, timeLimit and the ad and ranking flags are kept.
    void resetGameParameter();
    void calculateSkipCount();
    /// 15 × skipCount: added to the stage number to give the absolute stage.
    static int getSumSkipStageCount();
    float calculateStageReleaseRatio();
    double calculateStageReleaseScore(double total);
    void changetStage();
    /// Clears the stage and dispatches "changeStage"; its listeners run before this returns.
    void advanceNextStage();
    float adjustGetScore(int design);
    /// Books one eaten enemy. The row is taken by value: the "changeStage" listeners may remove the
    /// enemy that holds the original.
    void enemyDeadCountUp(Structs::EnemyPackage row);
    /// The combo's score with its bonus, at least 1. Resets nothing.
    double calculateGetComboScore();
    void resetComboCount();

    // --- upgrade curves -------------------------------------------------------------------------------
    /// From the cached level L and an offset n, by d = L − 5n.
    float calculateMoveSpeed(int n);
    /// Keeps the largest value since the last reset; returns whether it grew.
    bool setMoveSpeedLevel(float factor, int n);
    float calculatePlayerGrowthRate(int n);
    bool setPlayerGrowthLevel(float factor, int n);
    float calculateSmallLightRadius(int n);
    /// playerRadius × 2.5 × 1.75.
    float setSmallLightRadius();

    // --- field geometry -------------------------------------------------------------------------------
    /// Maps a point of the stage-1 field into the field of `stage`, which is 2^(stage − 1) times as
    /// large about (320, 450).
    engine::Vec2 adjustPosition(engine::Vec2 p, int stage);
    void setEnemyMovableRect();

    // --- enemy tables ---------------------------------------------------------------------------------
    /// The pieces between one-character separators; an empty text gives one empty piece.
    static std::vector<std::string> split(const std::string& s, const std::string& separator);
    /// One map per line after the header line, the text after a final line feed included. A record
    /// with more fields than the header has names has no map: its fields cannot be told apart.
    static std::vector<ValueMap> readCSVData(const std::string& fileName);
    /// A record of a CSV file with the number of its line (the header is line 1).
    struct CsvRecord {
        int line = 0;
        ValueMap values;
    };
    struct CsvTable {
        bool found = false;
        std::vector<std::string> header;
        std::vector<CsvRecord> records;
    };
    /// What readCSVData reads, with the header and the line of each record. A carriage return before a
    /// line feed and a UTF-8 byte-order mark at the start are dropped (a file saved with CRLF endings
    /// would otherwise lose its last column). A missing file and a record with more fields than the
    /// header has names are reported on stderr.
    static CsvTable readCSVTable(const std::string& fileName);
    /// Replace the tables; a record lacking a column, holding a number cell that is not a finite
    /// number, or a number beyond what the game takes (a flip longer than the loaded sheets hold, for
    /// one) is skipped, a missing file leaves them empty. Each is reported on stderr, a column missing
    /// from the header once.
    void loadEnemyPackageCSV();
    void loadEnemyDetailCSV();
    void loadGameData();
    /// A copy of the kind's first row, or the fallback row "ハナタマ".
    Structs::EnemyDetailStructure getEnemyDetailStructure(int kind);
    /// Endless: the kind's frames "enemy_<kind>_<i>.png" from the sprite-frame cache, 0.1 s each, then
    /// a pause of 1.00 .. 2.00 s drawn once per call (none when the kind flips continuously). Null when
    /// the loaded sheets hold none of the kind's frames.
    engine::Ref<engine::RepeatForever> createEnemyFlipAnimation(int kind);

    // --- discovery and eaten records ------------------------------------------------------------------
    void setEnemyDiscoveryStatus();
    void resetAteEnemyCount();
    void checkEatenEnemyStatus(int kind);
    void countUpAteEnemy(int kind);
    void saveAteEnemyCount();
    /// Saves the game's discoveries and counts and refreshes the detail table.
    void finishedGame();
    void updateEnemyDetail();
    /// The picture book has shown this kind.
    void removeNewDiscovery(int kind);
    /// Percent of the 35 kinds found, truncated.
    int enemyAteRatio();

private:
    GameManager() = default;
};
