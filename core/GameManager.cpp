/*
 * Books each eaten enemy as points and decides when a stage is cleared. A game begins with
 * resetGameParameter, which sets the fields back and derives the skip count, release ratio and
 * field from them. From then on enemyDeadCountUp feeds the combo and stageScore, and a stageScore
 * above stageReleaseScore leads through advanceNextStage to the next stage. That threshold changes
 * only when calculateStageReleaseScore is called, so it has to be called again once a new ratio or
 * enemy total is known.
 */
#include "core/GameManager.h"

#include "core/GameEvents.h"
#include "core/UDManager.h"
#include "engine/scene/SceneController.h"

#include <algorithm>

GameManager* GameManager::getInstance() {
    static GameManager instance;
    return &instance;
}

void GameManager::setGameData() {
    UDManager::shareUDManager()->setupItemLevel();
}

void GameManager::resetGameParameter() {
    if (gameResetCallback) {
        gameResetCallback();
    }
    GameParameter start;
    start.timeLimit = timeLimit;
    start.adsInitialized = adsInitialized;
    start.admobRectangle = admobRectangle;
    start.rankingEnabled = rankingEnabled;
    // Assigns only the GameParameter part of the object, so the callback, the enemy tables and the
    // record maps stay as they are. A field added to GameParameter is reset too unless it is
    // copied into start above.
    static_cast<GameParameter&>(*this) = start;

    // Order matters: the release ratio reads both the skip count and the upgrade levels refreshed
    // by setGameData.
    calculateSkipCount();
    setGameData();
    calculateStageReleaseRatio();
    setEnemyMovableRect();
    setEnemyDiscoveryStatus();
    resetAteEnemyCount();
}

void GameManager::calculateSkipCount() {
    const int best = UDManager::getSavedInt(UDManager::MaxArriveStage);
    const long long d = static_cast<long long>(best) - Common::loadStageCount;
    // Tested apart because division truncates toward zero: a d of -1 would otherwise give one
    // skip. With 15 stages to a loop, d = 14 gives 1 and d = 15 gives 2.
    if (d < 0) {
        skipCount = 0;
    } else if (d == 0) {
        skipCount = 1;
    } else {
        skipCount = static_cast<int>(d / Common::roopMaxStage + 1);
    }
}

int GameManager::getSumSkipStageCount() {
    return Common::roopMaxStage * getInstance()->skipCount;
}

float GameManager::calculateStageReleaseRatio() {
    const UDManager* levels = UDManager::shareUDManager();
    // Body size level 1 bypasses the table, whatever the other levels are.
    if (levels->bodySizeLevel == 1) {
        stageReleaseRatio = 90;
        return stageReleaseRatio;
    }
    // 64-bit: four levels near the int limit must not overflow the sum.
    const long long sum = static_cast<long long>(levels->bodySizeLevel) + levels->moveSpeedLevel +
                          levels->growSpeedLevel + levels->specialAttackLevel;
    const long long lead = sum / 4 - stageNumber - getSumSkipStageCount();
    // The further the average level is ahead of the absolute stage, the lower the index. Levels
    // summing to 40 at stage 1 without skips give a lead of 9 and index 6; a lead of 15 or more
    // gives 0, and none or a negative one gives 15.
    const std::size_t index = static_cast<std::size_t>(std::clamp(15 - lead, 0LL, 15LL));
    const std::vector<double>& table = Common::StageReleaseRatioTable;
    if (index < table.size()) {
        stageReleaseRatio = static_cast<float>(table[index]);
    } else if (!table.empty()) {
        // A short remote table: its last entry is its strictest.
        stageReleaseRatio = static_cast<float>(table.back());
    } else {
        stageReleaseRatio = 20;
    }
    return stageReleaseRatio;
}

double GameManager::calculateStageReleaseScore(double total) {
    stageReleaseScore = total * stageReleaseRatio / 100;
    return stageReleaseScore;
}

void GameManager::changetStage() {
    stageNumber += 1;
    const int inLoop = stageNumber % Common::roopMaxStage;
    // Stage 15 leaves remainder 0 and must stay 15; stage 16 becomes 1.
    stageInLoop = inLoop == 0 ? Common::roopMaxStage : inLoop;
    calculateStageReleaseRatio();
    // When called from advanceNextStage, the listener sees the new stage number and ratio but
    // still the old enemyMovableRect.
    GameEvents::tell([](GameEvents& e) { e.onStageCleared(); });
}

void GameManager::advanceNextStage() {
    stageScore = 0;
    changetStage();
    // Must precede the dispatch, so that the event's listeners find the new stage's field.
    setEnemyMovableRect();
    engine::SceneController::shared().getEventDispatcher().dispatchCustomEvent(Common::ChangeStageEventKey);
}

float GameManager::adjustGetScore(int design) {
    switch (design) {
    case 31:
        return 10;
    case 32:
        return 15;
    default:
        return 1;
    }
}

void GameManager::enemyDeadCountUp(Structs::EnemyPackage row) {
    const double gained = row.score * adjustGetScore(row.design_pattern);
    Common::BreakBlockCount += gained;
    gameEatCount += 1;
    comboCount += 1;
    comboScore += gained;
    // Leftovers of an earlier stage score but do not fill this one.
    if (row.stage_number == stageNumber) {
        stageScore += gained;
        // Reaching the threshold exactly does not clear the stage. Points beyond it are not
        // carried over, since advanceNextStage sets stageScore to 0.
        if (stageScore > stageReleaseScore) {
            advanceNextStage();
        }
    }
    checkEatenEnemyStatus(row.design_pattern);
    countUpAteEnemy(row.design_pattern);
}

double GameManager::calculateGetComboScore() {
    const int c = comboCount;
    int bonusPercent;
    if (c <= 50) {
        bonusPercent = 5;
    } else if (c <= 100) {
        bonusPercent = 10;
    } else {
        // Integer division raises the bonus in steps: 101 to 199 give 15 percent, and 250 gives
        // 20, so a comboScore of 200 becomes 240.
        bonusPercent = 10 + 5 * (c / 100);
    }
    const float factor = static_cast<float>(bonusPercent + 100) / 100;
    const double total = comboScore * factor;
    return total < 1.0 ? 1.0 : total;
}

void GameManager::resetComboCount() {
    comboCount = 0;
    comboScore = 0;
}
