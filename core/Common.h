#pragma once

#include "engine/actions/Repeat.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

#include <ctime>
#include <string>
#include <vector>

/// Common's process-wide variables with their start values, written once here; tests put them back
/// with `Common::variables = CommonVariables{}`.
struct CommonVariables {
    int ArrivedMaxStage = -1; ///< highest absolute stage reached in this run
    int MaxStage = -1;        ///< highest stage count reached in this run
    engine::Vec2 playerInitialPosition{320, 450};
    engine::Vec2 comboBasePoint{640 * 0.5f, 840};
    engine::Vec2 absorptionPoint{50, 946};
    engine::Color3B DefaultFontColor{250, 250, 250};
    double BreakBlockCount = 0; ///< score of the current game
    double MovieAdRewardPoint = 0;
    int ActiveGamePlayCount = 0; ///< games since the app last came to the foreground
    engine::Size ResolutionSize; ///< view frame in pixels
    float ResolutionDPWidth = 0;
    engine::Size visibleSize; ///< in design points
    engine::Size statusLayerSize;

    // Filled by the remote configuration.
    std::vector<double> CostTable;              ///< base cost per upgrade level
    std::vector<double> StageReleaseRatioTable; ///< percent, by how far levels lead stages
    std::vector<double> BaseScoreTable;         ///< enemy base score per absolute stage
    double shopBodySize = 0;
    double shopMoveSpeed = 0;
    double shopGrowSpeed = 0;
    double shopSpecialAttack = 0;
    double dailyBounusRatio = 0;
    double watchMovieRatio = 0;
};

/// Constants, process-wide variables and helpers shared across the game. Never instantiated; nothing
/// here is saved.
class Common {
public:
    Common() = delete;

    // --- physics categories -------------------------------------------------------------------------
    static constexpr int PLAYER_NOSE_BITMASK = 8;
    static constexpr int WALL_BITMASK = 4;
    static constexpr int ENEMY_BITMASK = 2;

    // --- fixed constants ----------------------------------------------------------------------------
    static constexpr float pauseDuration = 3.0f;      ///< seconds of the stop-time attack
    static constexpr float smallLightDuration = 3.0f; ///< seconds of the small-light attack
    static constexpr float smallLightTimes = 2.5f;    ///< small-light radius in player radii, before scaling
    static constexpr int stopTimeReleaseLevel = 80;   ///< special attack level unlocking the stop-time attack
    static constexpr int smallLightReleaseLevel = 50; ///< special attack level unlocking the small light
    static constexpr int comboAllowTime = 30;         ///< frames without eating before a combo ends
    static constexpr float playerLaughTime = 1.0f;    ///< seconds the player smiles
    static constexpr float statusLayerUnder = 100;
    static constexpr float stageScaleOutDuration = 0.8f; ///< seconds of the stage-change zoom
    static constexpr float enemyRadius = 90;
    static constexpr int enemyAllCount = 35;
    static constexpr int firstStageNumber = 1;
    static constexpr int playerIvincibleTime = 3; ///< whole seconds of invincibility after a bite
    static constexpr int loadStageCount = 32;     ///< stages of the pattern data; base of the skip rule
    static constexpr int roopMaxStage = 15;       ///< stages per loop
    static constexpr float ObjectLayerHeightOffset = 0;
    static constexpr float gameScreenHeight = 900; ///< play-field height in points; the width is 640
    static constexpr float DeathblowScaling = 1.75f;
    static constexpr float EnemyBaseRadius = 100;
    static constexpr float PlayerEatenScaleRate = 0.7f;
    static constexpr float PlayerMiniScale = 0.3f;
    static constexpr float PlayerMaxScale = 1.5f;
    static constexpr float PlayerBaseRadius = 100;
    static constexpr const char* ChangeStageEventKey = "changeStage";
    static constexpr const char* EnemyName = "EnemyName";
    static constexpr const char* libraryEnemyName = "libraryEnemyName";
    static constexpr const char* JsonFileName = "ridovududa_android.json";
    static constexpr const char* chutorialFontName = "A-OTF-ShinMGoPr6N-Medium.otf";
    static constexpr const char* standardBoldFontName = "FOT-RodinPro-EB_0.otf";
    static constexpr const char* standardFontName = "FOT-RodinPro-M_0.otf";

    // --- process-wide variables (start values at process start) -------------------------------------
    static inline CommonVariables variables;

    // The names the game uses, each bound to its field of `variables`.
    static inline int& ArrivedMaxStage = variables.ArrivedMaxStage;
    static inline int& MaxStage = variables.MaxStage;
    static inline engine::Vec2& playerInitialPosition = variables.playerInitialPosition;
    static inline engine::Vec2& comboBasePoint = variables.comboBasePoint;
    static inline engine::Vec2& absorptionPoint = variables.absorptionPoint;
    static inline engine::Color3B& DefaultFontColor = variables.DefaultFontColor;
    static inline double& BreakBlockCount = variables.BreakBlockCount;
    static inline double& MovieAdRewardPoint = variables.MovieAdRewardPoint;
    static inline int& ActiveGamePlayCount = variables.ActiveGamePlayCount;
    static inline engine::Size& ResolutionSize = variables.ResolutionSize;
    static inline float& ResolutionDPWidth = variables.ResolutionDPWidth;
    static inline engine::Size& visibleSize = variables.visibleSize;
    static inline engine::Size& statusLayerSize = variables.statusLayerSize;
    static inline std::vector<double>& CostTable = variables.CostTable;
    static inline std::vector<double>& StageReleaseRatioTable = variables.StageReleaseRatioTable;
    static inline std::vector<double>& BaseScoreTable = variables.BaseScoreTable;
    static inline double& shopBodySize = variables.shopBodySize;
    static inline double& shopMoveSpeed = variables.shopMoveSpeed;
    static inline double& shopGrowSpeed = variables.shopGrowSpeed;
    static inline double& shopSpecialAttack = variables.shopSpecialAttack;
    static inline double& dailyBounusRatio = variables.dailyBounusRatio;
    static inline double& watchMovieRatio = variables.watchMovieRatio;

    // --- upgrade costs ------------------------------------------------------------------------------
    /// Price in points of the next level, from the saved level. Each copies its shop multiplier on its
    /// first call and keeps that copy for the rest of the run.
    static double getBodySizeCost();
    static double getMoveSpeedCost();
    static double getGrowSpeedCost();
    static double getSpecialAttackCost();
    /// Makes the next call of each cost function copy its multiplier again. For tests, which start
    /// each case from fresh configuration in one process.
    static void forgetCostMultipliers();

    // --- texts --------------------------------------------------------------------------------------
    /// Three or four significant digits and a Japanese myriad unit (12345 → "1.23万"); below 10^4 and
    /// for negative values, the whole number. `trim` drops trailing zeros of the decimals.
    static std::string digitOmission(double value, bool trim);
    /// Drops trailing "0" characters and then a trailing ".". Text without a "." is left alone.
    static void zeroCut(std::string& text);

    // --- login bonus --------------------------------------------------------------------------------
    /// Whether today's login bonus is due; remembers today either way, so the first launch and a
    /// second call on one day get none.
    static bool isAbleGetLoginBonus();
    /// The local date of `value` as yyyymmdd.
    static void formatYYYYMMDD(std::string& out, std::time_t value);

    // --- visual helpers -----------------------------------------------------------------------------
    /// An invisible full-screen layer that swallows every touch; add it above what it must block.
    static engine::Ref<engine::Layer> MakeTransparentLayer();
    /// For the node and all its descendants.
    static void SetCascadeOpacityEnabled(engine::Node* node, bool enabled);
    /// Endless: fade in over 1 s, fade out over 1 s.
    static engine::Ref<engine::RepeatForever> fadeInOutAnimation();
    /// An endless pulse between scale 1.0 and 1.2.
    static void runLightEffect(engine::Node* node);
    /// Stops every action of the node, not only the pulse, and puts its scale back to 1.
    static void stopLightEffect(engine::Node* node);
};
