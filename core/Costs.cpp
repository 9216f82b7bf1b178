#include "core/Common.h"
#include "core/UDManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace {

/// A shop multiplier as it was on its cost function's first call.
struct FrozenMultiplier {
    std::optional<double> copy;
    double get(double current) {
        if (!copy) {
            copy = current;
        }
        return *copy;
    }
};

FrozenMultiplier bodySizeMultiplier;
FrozenMultiplier moveSpeedMultiplier;
FrozenMultiplier growSpeedMultiplier;
FrozenMultiplier specialAttackMultiplier;

/// The table price while the table reaches the level, past it a curve that starts near the base.
double upgradeCost(int savedLevel, double multiplier, double base) {
    // A level below 1 exists only in a damaged store; pricing it as level 1 keeps the index valid.
    const int level = std::max(savedLevel, 1);
    const std::vector<double>& table = Common::CostTable;
    if (table.size() >= static_cast<std::size_t>(level)) {
        return table[level - 1] * multiplier;
    }
    const double q = level / 5;
    return ((std::pow(q, 10.4) + 1.0e14) * 40 * level / 125) * multiplier + base;
}

} // namespace

double Common::getBodySizeCost() {
    return upgradeCost(UDManager::getBodySizeLevel(), bodySizeMultiplier.get(shopBodySize), 1.2e18);
}

double Common::getMoveSpeedCost() {
    return upgradeCost(UDManager::getMoveSpeedLevel(), moveSpeedMultiplier.get(shopMoveSpeed), 6.3e17);
}

double Common::getGrowSpeedCost() {
    return upgradeCost(UDManager::getGrowSpeedLevel(), growSpeedMultiplier.get(shopGrowSpeed), 1.54e18);
}

double Common::getSpecialAttackCost() {
    return upgradeCost(UDManager::getSpecialAttackLevel(), specialAttackMultiplier.get(shopSpecialAttack),
                       4.5e17);
}

void Common::forgetCostMultipliers() {
    bodySizeMultiplier.copy.reset();
    moveSpeedMultiplier.copy.reset();
    growSpeedMultiplier.copy.reset();
    specialAttackMultiplier.copy.reset();
}
