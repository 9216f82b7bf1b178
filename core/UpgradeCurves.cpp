#include "core/GameManager.h"
#include "core/UDManager.h"

#include <array>

namespace {

/// One band of d = level − 5n: the first band whose lower bound d reaches applies.
struct CurveBand {
    long long minLead;
    float moveSpeed;
    float growthRate;
    float smallLight;
};

constexpr long long kBelowAll = -4;

constexpr std::array<CurveBand, 15> kBands = {{
    {50, 7.0f, 0.25f, 3.0f},
    {30, 6.5f, 0.23f, 2.8f},
    {20, 6.0f, 0.22f, 2.7f},
    {10, 5.5f, 0.21f, 2.6f},
    {7, 5.0f, 0.20f, 2.4f},
    {5, 4.5f, 0.19f, 2.2f},
    {4, 4.0f, 0.18f, 2.0f},
    {3, 3.5f, 0.17f, 1.9f},
    {2, 3.0f, 0.16f, 1.7f},
    {1, 2.5f, 0.15f, 1.5f},
    {0, 2.0f, 0.14f, 1.5f},
    {-1, 1.9f, 0.13f, 1.5f},
    {-2, 1.8f, 0.12f, 1.5f},
    {-3, 1.7f, 0.11f, 1.5f},
    {kBelowAll, 1.5f, 0.10f, 1.5f},
}};

const CurveBand& bandFor(int level, int n) {
    // 64-bit: the offset grows with the absolute stage and must not overflow 5n.
    const long long lead = static_cast<long long>(level) - 5LL * n;
    for (const CurveBand& band : kBands) {
        if (lead >= band.minLead) {
            return band;
        }
    }
    return kBands.back();
}

} // namespace

float GameManager::calculateMoveSpeed(int n) {
    return bandFor(UDManager::shareUDManager()->moveSpeedLevel, n).moveSpeed;
}

bool GameManager::setMoveSpeedLevel(float factor, int n) {
    const float speed = factor * calculateMoveSpeed(n);
    if (speed > moveSpeed) {
        moveSpeed = speed;
        return true;
    }
    return false;
}

float GameManager::calculatePlayerGrowthRate(int n) {
    return bandFor(UDManager::shareUDManager()->growSpeedLevel, n).growthRate;
}

bool GameManager::setPlayerGrowthLevel(float factor, int n) {
    const float rate = factor * calculatePlayerGrowthRate(n);
    if (rate > playerGrowthRate) {
        playerGrowthRate = rate;
        return true;
    }
    return false;
}

float GameManager::calculateSmallLightRadius(int n) {
    return bandFor(UDManager::shareUDManager()->specialAttackLevel, n).smallLight;
}

float GameManager::setSmallLightRadius() {
    // The special-attack level does not scale the radius: enemies take it as 2.5 player radii × 1.75.
    smallLightRadius = playerRadius * Common::smallLightTimes * Common::DeathblowScaling;
    return smallLightRadius;
}
