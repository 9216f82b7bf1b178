#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The game's only door to the persistent store. Every value is saved as its text; a missing or empty
/// entry reads as the getter's default. The cached fields are what the game reads every frame: they
/// change only when setupItemLevel() runs.
class UDManager : public engine::RefCounted {
public:
    static constexpr const char* BodySizeLevelKey = "BodySizeLevelKey";
    static constexpr const char* MoveSpeedLevelKey = "MoveSpeedLevelKey";
    static constexpr const char* GrowSpeedLevelKey = "GrowSpeedLevelKey";
    static constexpr const char* SpecialAttackLevelKey = "SpecialAttackLevelKey";
    static constexpr const char* PointKey = "PointKey";
    static constexpr const char* HighScoreKey = "HighScoreKey";
    static constexpr const char* LastPlayedPointKey = "LastPlayedPointKey";
    static constexpr const char* MaxArriveStage = "MaxArriveStage";
    static constexpr const char* TotalBreakCount = "TotalBreakCount";
    static constexpr const char* TotalGamePlayCountKey = "TotalGamePlayCountKey";
    static constexpr const char* MovieBoostCountKey = "MovieBoostCountKey";
    static constexpr const char* TutorialFlagKey = "TutorialFlagKey";
    static constexpr const char* PlaySoundKey = "PlaySoundKey";
    static constexpr const char* BeforeLaunchTimeKey = "BeforeLaunchTimeKey";
    static constexpr const char* SelfRankKey = "SelfRankKey";
    /// The per-kind keys are these texts followed by the kind in decimal.
    static constexpr const char* EnemyDiscoveryKeyPrefix = "DiscoveryStatusEnemy_";
    static constexpr const char* AteEnemyCountKeyPrefix = "AteCountEnemy_";

    /// Created on first use, never released.
    static UDManager* shareUDManager();

    int bodySizeLevel = 1;
    int moveSpeedLevel = 1;
    int growSpeedLevel = 1;
    int specialAttackLevel = 1;
    int tutorialFlag = 0;
    bool playSound = true;
    int maxArriveStage = 0;
    /// Never negative.
    double highScore = 0;

    /// Refreshes the cached fields from the store.
    void setupItemLevel();

    /// "DiscoveryStatusEnemy_<i>": the saved Enums::EnemyDiscoveryStatus of kind i.
    std::string getEnemyDiscoveryKey(int i) const;
    /// "AteCountEnemy_<i>": how many of kind i were ever eaten.
    std::string getAteEnemyCountKey(int i) const;

    /// The texts setDataInt and setDataDouble save.
    static std::string intText(int value);
    static std::string doubleText(double value);

    static void setDataInt(std::string_view key, int value);
    /// Two decimals: 1234.567 is saved as 1234.57.
    static void setDataDouble(std::string_view key, double value);
    static void setDatalong(std::string_view key, std::uint64_t value);
    static void setDataString(std::string_view key, std::string_view value);

    /// Every number getter reads decimal text, never hexadecimal, and gives its default for text that
    /// names a value that is not finite ("nan", "inf").
    /// Leading decimal digits (after blanks and a sign), clamped to the int range; 0 when the text
    /// does not start with a number.
    static int getDataInt(std::string_view key, int defaultValue);
    /// At full double precision, with an optional exponent; the default beyond the double range.
    static double getDataDouble(std::string_view key, double defaultValue);
    /// 0 for text that is not an unsigned decimal number, a negative one included.
    static std::uint64_t getDatalong(std::string_view key, std::uint64_t defaultValue);
    /// Empty when missing.
    static std::string getDataString(std::string_view key);

    /// A key of the save (SavedRanges) read as the nearest value its range allows, or as the key's
    /// default when the entry is missing or empty: an edited save cannot hold the game up.
    static int getSavedInt(std::string_view key);
    static double getSavedDouble(std::string_view key);
    /// Adds to a saved count and returns the sum, which stops at the ends of the key's range instead
    /// of overflowing.
    static int addToSavedInt(std::string_view key, int amount);

    static int getBodySizeLevel();
    static int getMoveSpeedLevel();
    static int getGrowSpeedLevel();
    static int getSpecialAttackLevel();
    static int getTutorialFlag();
    static double getPoint();
    /// A total beyond the double range is saved as the largest double, not as "inf".
    static void setPoint(double point);
    /// A negative saved value reads as 0.
    static double getHighScore();

private:
    UDManager() = default;
    static UDManager* m_mySingleton;
};
