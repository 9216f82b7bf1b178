#include "core/SavedRanges.h"

#include "core/Common.h"
#include "core/Enums.h"
#include "core/UDManager.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

/// The shop sells levels up to this one.
constexpr double kTopLevel = 99999;
/// Every step past the last story dialog (33) means the same: all are done. One below the int top,
/// so that closing a dialog, which adds one, cannot overflow.
constexpr double kLastTutorialStep = INT_MAX - 1;
/// Far beyond any career, and low enough that a game's stage plus the 15-stage skips it grants stays
/// an int.
constexpr double kTopStage = 1e9;
/// The last day of year 9999, as yyyymmdd.
constexpr double kLastDate = 99991231;

constexpr std::array<int, 3> kDiscoveryStatuses = {Enums::Undiscovered, Enums::NewDiscovery,
                                                   Enums::Discovered};

struct NamedRange {
    std::string_view key;
    SavedRange range;
};

const NamedRange kRanges[] = {
    {UDManager::BodySizeLevelKey, {1, 1, kTopLevel, {}}},
    {UDManager::MoveSpeedLevelKey, {1, 1, kTopLevel, {}}},
    {UDManager::GrowSpeedLevelKey, {1, 1, kTopLevel, {}}},
    {UDManager::SpecialAttackLevelKey, {1, 1, kTopLevel, {}}},
    {UDManager::PointKey, {0, 0, DBL_MAX, {}, true}},
    {UDManager::HighScoreKey, {0, 0, DBL_MAX, {}, true}},
    {UDManager::LastPlayedPointKey, {0, 0, DBL_MAX, {}, true}},
    {UDManager::MaxArriveStage, {0, 0, kTopStage, {}}},
    {UDManager::TotalBreakCount, {0, 0, INT_MAX, {}}},
    {UDManager::TotalGamePlayCountKey, {0, 0, INT_MAX, {}}},
    {UDManager::MovieBoostCountKey, {0, 0, INT_MAX, {}}},
    {UDManager::TutorialFlagKey, {0, 0, kLastTutorialStep, {}}},
    {UDManager::PlaySoundKey, {1, 0, 1, {}}},
    {UDManager::BeforeLaunchTimeKey, {0, 0, kLastDate, {}}},
    {UDManager::SelfRankKey, {0, 0, INT_MAX, {}}},
};

const SavedRange kDiscoveryStatusRange = {Enums::Undiscovered, Enums::Undiscovered, Enums::Discovered,
                                          kDiscoveryStatuses};
const SavedRange kAteCountRange = {0, 0, INT_MAX, {}};

/// Whether `key` is `prefix` followed by a kind 1..35 written as the key builders write it.
bool isPerKindKey(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix)) {
        return false;
    }
    const std::string_view digits = key.substr(prefix.size());
    int kind = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), kind);
    return error == std::errc() && end == digits.data() + digits.size() && digits.front() != '0' &&
           kind >= 1 && kind <= Common::enemyAllCount;
}

} // namespace

double SavedRange::nearest(double value) const {
    if (only.empty()) {
        return std::clamp(value, low, high);
    }
    int best = only.front();
    for (int allowed : only) {
        if (std::fabs(allowed - value) < std::fabs(best - value)) {
            best = allowed;
        }
    }
    return best;
}

const SavedRange* savedRangeOf(std::string_view key) {
    for (const NamedRange& named : kRanges) {
        if (named.key == key) {
            return &named.range;
        }
    }
    if (isPerKindKey(key, UDManager::EnemyDiscoveryKeyPrefix)) {
        return &kDiscoveryStatusRange;
    }
    if (isPerKindKey(key, UDManager::AteEnemyCountKeyPrefix)) {
        return &kAteCountRange;
    }
    return nullptr;
}

std::vector<std::string> savedKeys() {
    std::vector<std::string> keys;
    for (const NamedRange& named : kRanges) {
        keys.emplace_back(named.key);
    }
    const UDManager* saved = UDManager::shareUDManager();
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        keys.push_back(saved->getEnemyDiscoveryKey(kind));
        keys.push_back(saved->getAteEnemyCountKey(kind));
    }
    return keys;
}
