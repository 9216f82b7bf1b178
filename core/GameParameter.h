#pragma once

#include "core/Common.h"
#include "engine/base/Geometry.h"

/// The fields of the game being played, each with its value when the game manager is created. A new
/// game starts from these values, except for timeLimit and the ad and ranking flags, which it keeps.
struct GameParameter {
    /// Play-field coordinates; published by the player every frame.
    engine::Vec2 playerPosition = Common::playerInitialPosition;
    float playerRadius = 0;
    float playerScale = 0;
    /// Percent of the stage's total enemy score that clears it.
    float stageReleaseRatio = 20;
    /// Only setMoveSpeedLevel raises it.
    float moveSpeed = 0;
    /// Only setPlayerGrowthLevel raises it.
    float playerGrowthRate = 0.1f;
    float smallLightRadius = 0;
    double stageReleaseScore = 0;
    /// Eaten so far from enemies of the current stage.
    double stageScore = 0;
    bool playerInvincible = false;
    bool stageChanging = false;
    /// The result layer follows a played game (not the daily bonus).
    bool fromGame = true;
    int gameEatCount = 0;
    int stageNumber = Common::firstStageNumber;
    /// stageNumber folded into 1..15.
    int stageInLoop = 1;
    bool playing = false;
    float remainingTime = 0; ///< seconds
    float timeLimit = 30;    ///< seconds
    /// 15-stage skips granted by the best absolute stage ever reached.
    int skipCount = 0;
    bool smallLightActive = false;
    bool stopTimeActive = false;
    bool noseExtending = false;
    int comboCount = 0;
    double comboScore = 0;
    /// Detail-table kinds found, as of the last updateEnemyDetail().
    int discoveredCount = 0;
    /// The current stage's play area in play-field coordinates.
    engine::Rect enemyMovableRect;
    /// Screen coordinates; written by the game layer every frame.
    engine::Vec2 playerWorldPosition{320, 450};
    bool adsInitialized = false;
    bool admobRectangle = false;
    bool rankingEnabled = true;
};
