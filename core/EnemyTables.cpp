#include "core/GameManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

/// Looks up the columns of one record; remembers whether any was missing.
class RecordFields {
public:
    explicit RecordFields(const GameManager::ValueMap& record) : record_(record) {}

    bool complete() const { return complete_; }

    /// Decimal, clamped to the int range; 0 when the text does not start with a number.
    int integer(const char* column) {
        const std::string* text = find(column);
        if (!text) {
            return 0;
        }
        long long value = std::strtoll(text->c_str(), nullptr, 10);
        return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }
    float real(const char* column) {
        const std::string* text = find(column);
        return text ? std::strtof(text->c_str(), nullptr) : 0.0f;
    }
    std::string text(const char* column) {
        const std::string* text = find(column);
        return text ? *text : std::string();
    }

private:
    const std::string* find(const char* column) {
        auto it = record_.find(column);
        if (it == record_.end()) {
            complete_ = false;
            return nullptr;
        }
        return &it->second;
    }

    const GameManager::ValueMap& record_;
    bool complete_ = true;
};

} // namespace

void GameManager::loadEnemyPackageCSV() {
    enemyPackages.clear();
    // The text after the final line feed comes back as a record without columns and is skipped as
    // such, so a file without the final line feed keeps its last row.
    for (const ValueMap& record : readCSVData("enemyPattern.csv")) {
        RecordFields fields(record);
        Structs::EnemyPackage row;
        row.stage_number = fields.integer("stage_number");
        row.move_pattern = fields.integer("move_pattern");
        row.design_pattern = fields.integer("design_pattern");
        row.enemy_Appear = fields.integer("enemy_Appear");
        row.enemy_size_min = fields.real("enemy_size_min");
        row.enemy_size_max = fields.real("enemy_size_max");
        row.speed = fields.real("speed");
        row.chase_distance = fields.real("chase_distance");
        if (!fields.complete()) {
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
    for (const ValueMap& record : readCSVData("enemyDetail.csv")) {
        RecordFields fields(record);
        Structs::EnemyDetailStructure row;
        row.designNumber = fields.integer("designNumber");
        row.animationCount = fields.integer("animationCount");
        row.animationType = fields.integer("animationType");
        row.name = fields.text("name");
        row.description = fields.text("description");
        if (!fields.complete()) {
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
    if (it != enemyDetails.end() && it->first == kind) {
        return it->second;
    }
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
