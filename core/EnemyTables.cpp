#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

// Bounds of the pattern table's numbers, as far as the game can take them.

/// The enemies of a row are all made in the frame the stage begins.
constexpr int kMostEnemiesOfARow = 1000;
/// Sizes are drawn in hundredths; a size of 100 is a creature ten fields high in its own stage.
constexpr float kSmallestSize = 0.01f;
constexpr float kLargestSize = 100;
/// At this speed the fastest pattern (a walker, speed × 0.005 units a frame) crosses the 640-unit
/// field in one frame, and would be respawned every frame.
constexpr float kFastestSpeed = 128000;

/// How many flip frames "enemy_<kind>_<i>.png" the loaded sheets hold, counted from 0.
int flipFramesOfKind(int kind) {
    const engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    int count = 0;
    while (frames.hasSpriteFrame("enemy_" + std::to_string(kind) + "_" + std::to_string(count) + ".png")) {
        ++count;
    }
    return count;
}

/// Reports, once per load, every column the loader needs that the header lacks.
void reportMissingColumns(const GameManager::CsvTable& table, const char* fileName,
                          std::initializer_list<const char*> columns) {
    // readCSVTable has already reported a missing file; going on could add a message for each
    // column.
    if (!table.found) {
        return;
    }
    for (const char* column : columns) {
        if (std::find(table.header.begin(), table.header.end(), column) == table.header.end()) {
            std::fprintf(stderr, "csv %s: no column \"%s\"; every record is skipped\n", fileName, column);
        }
    }
}

/// Looks up the columns of one record; remembers whether the record is usable and says why not
/// (once per record; a column the whole header lacks was reported with the header).
class RecordFields {
public:
    // Keeps references to the table and record and the bare file-name pointer, so it must not
    // outlive them.
    RecordFields(const GameManager::CsvTable& table, const GameManager::CsvRecord& record,
                 const char* fileName)
        : table_(table), record_(record), fileName_(fileName) {}

    // Means something only after the last column has been read, since any later read can still
    // turn it false.
    bool usable() const { return usable_; }

    /// Leading decimal digits, clamped to the int range.
    int integer(const char* column) {
        const std::string* text = find(column);
        if (!text) {
            return 0;
        }
        char* end = nullptr;
        long long value = std::strtoll(text->c_str(), &end, 10);
        if (end == text->c_str()) {
            notANumber(column, *text);
            return 0;
        }
        return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }
    float real(const char* column) {
        const std::string* text = find(column);
        if (!text) {
            return 0.0f;
        }
        char* end = nullptr;
        float value = std::strtof(text->c_str(), &end);
        if (end == text->c_str() || !std::isfinite(value)) {
            notANumber(column, *text);
            return 0.0f;
        }
        return value;
    }
    /// integer(), and the record is skipped unless the number lies in [low, high]; `bounds` names them.
    int integer(const char* column, int low, int high, const char* bounds) {
        const int value = integer(column);
        if (usable_ && (value < low || value > high)) {
            outOfRange(column, std::to_string(low) + " .. " + std::to_string(high), bounds);
        }
        return value;
    }
    float real(const char* column, float low, float high, const char* bounds) {
        const float value = real(column);
        if (usable_ && (value < low || value > high)) {
            char range[64];
            std::snprintf(range, sizeof range, "%g .. %g", static_cast<double>(low),
                          static_cast<double>(high));
            outOfRange(column, range, bounds);
        }
        return value;
    }
    std::string text(const char* column) {
        const std::string* text = find(column);
        return text ? *text : std::string();
    }

private:
    const std::string* find(const char* column) {
        auto it = record_.values.find(column);
        if (it != record_.values.end()) {
            return &it->second;
        }
        const bool inHeader =
            std::find(table_.header.begin(), table_.header.end(), column) != table_.header.end();
        // usable_ is still true only at the first problem, which limits the output to one message
        // per record.
        if (inHeader && usable_) {
            std::fprintf(stderr, "csv %s line %d: no value for column \"%s\"; the record is skipped\n",
                         fileName_, record_.line, column);
        }
        // Set even when nothing was printed, so a column missing from the header still causes the
        // record to be skipped.
        usable_ = false;
        return nullptr;
    }
    void notANumber(const char* column, const std::string& text) {
        if (usable_) {
            std::fprintf(
                stderr,
                "csv %s line %d column \"%s\": \"%s\" is not a finite number; the record is skipped\n",
                fileName_, record_.line, column, text.c_str());
        }
        usable_ = false;
    }

    void outOfRange(const char* column, const std::string& range, const char* bounds) {
        std::fprintf(
            stderr, "csv %s line %d column \"%s\": \"%s\" is outside %s (%s); the record is skipped\n",
            fileName_, record_.line, column, record_.values.at(column).c_str(), range.c_str(), bounds);
        usable_ = false;
    }

    const GameManager::CsvTable& table_;
    const GameManager::CsvRecord& record_;
    const char* fileName_;
    bool usable_ = true;
};

/// The line after the final line feed, or a blank line: no record, and nothing to report.
bool isBlank(const GameManager::CsvRecord& record) {
    // An empty line splits into one empty piece and so has one value, whereas a line holding just
    // separators has several and is treated as a faulty or real row.
    return record.values.size() == 1 && record.values.begin()->second.empty();
}

} // namespace

void GameManager::loadEnemyPackageCSV() {
    enemyPackages.clear();
    const char* const file = "enemyPattern.csv";
    const CsvTable table = readCSVTable(file);
    reportMissingColumns(table, file,
                         {"stage_number", "move_pattern", "design_pattern", "enemy_Appear", "enemy_size_min",
                          "enemy_size_max", "speed", "chase_distance"});
    // The text after the final line feed comes back as a blank record and is skipped as such, so a
    // file without the final line feed keeps its last row.
    for (const CsvRecord& record : table.records) {
        if (isBlank(record)) {
            continue;
        }
        RecordFields fields(table, record, file);
        Structs::EnemyPackage row;
        row.stage_number = fields.integer("stage_number");
        row.move_pattern = fields.integer("move_pattern");
        row.design_pattern = fields.integer("design_pattern", 1, Common::enemyAllCount, "the enemy kinds");
        row.enemy_Appear = fields.integer("enemy_Appear", 0, kMostEnemiesOfARow, "enemies of one row");
        row.enemy_size_min = fields.real("enemy_size_min", kSmallestSize, kLargestSize, "sizes");
        // A maximum not above the minimum is raised below, so only its top is bounded.
        row.enemy_size_max =
            fields.real("enemy_size_max", std::numeric_limits<float>::lowest(), kLargestSize, "sizes");
        row.speed = fields.real("speed", 0, kFastestSpeed, "speeds");
        row.chase_distance = fields.real("chase_distance", 0, std::numeric_limits<float>::max(), "distances");
        if (!fields.usable()) {
            continue;
        }
        if (row.enemy_size_min >= row.enemy_size_max) {
            row.enemy_size_max = row.enemy_size_min + 0.2f;
        }
        enemyPackages.emplace(row.stage_number, row);
    }
}

void GameManager::loadEnemyDetailCSV() {
    enemyDetails.clear();
    const char* const file = "enemyDetail.csv";
    const CsvTable table = readCSVTable(file);
    reportMissingColumns(table, file,
                         {"designNumber", "animationCount", "animationType", "name", "description"});
    for (const CsvRecord& record : table.records) {
        if (isBlank(record)) {
            continue;
        }
        RecordFields fields(table, record, file);
        Structs::EnemyDetailStructure row;
        row.designNumber = fields.integer("designNumber", 1, Common::enemyAllCount, "the enemy kinds");
        // Only as many frames as the sheets hold: each is looked up every time an enemy is made.
        const std::string frames = "the frames the sheets hold for kind " + std::to_string(row.designNumber);
        row.animationCount =
            fields.integer("animationCount", 1, flipFramesOfKind(row.designNumber), frames.c_str());
        row.animationType = fields.integer("animationType");
        row.name = fields.text("name");
        row.description = fields.text("description");
        if (!fields.usable()) {
            continue;
        }
        row.discoveryStatus = Enums::Undiscovered;
        row.ateCount = 0;
        enemyDetails.emplace(row.designNumber, row);
    }
}

void GameManager::loadGameData() {
    loadEnemyPackageCSV();
    loadEnemyDetailCSV();
}

Structs::EnemyDetailStructure GameManager::getEnemyDetailStructure(int kind) {
    // lower_bound, not find: with repeated keys find may return any of them.
    auto it = enemyDetails.lower_bound(kind);
    // lower_bound stops at the first key not below kind: asked for 5 with keys 4 and 6 it lands on
    // 6, so the key must be compared too.
    if (it != enemyDetails.end() && it->first == kind) {
        return it->second;
    }
    // An unknown kind gets this stand-alone row, whose designNumber is 1 whatever was asked for.
    // It is not added to enemyDetails.
    Structs::EnemyDetailStructure fallback;
    fallback.designNumber = 1;
    fallback.animationCount = 1;
    fallback.animationType = 0;
    fallback.name = "ハナタマ";
    fallback.description = "いつもハナタマしてます。。";
    fallback.discoveryStatus = Enums::Undiscovered;
    fallback.ateCount = 0;
    return fallback;
}
