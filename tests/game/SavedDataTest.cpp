/*
 * Pins down how values travel between UDManager and the key-value store, where each one is kept as
 * text. The getDataX functions parse that text as it stands, while the getSavedX functions and the
 * convenience getters also bring it into the range belonging to its key. Cached fields on the
 * shared manager follow the store only when setupItemLevel runs. The tests therefore write
 * entries, often as odd text, and compare the raw, ranged and cached views of them.
 */
#include "GameFixture.h"
#include "core/SavedRanges.h"

#include <cfloat>
#include <climits>
#include <cstdint>

namespace {

using engine::KeyValueStore;
using game_testing::GameFixture;

class SavedData : public GameFixture {
protected:
    static std::string raw(const char* key) {
        // Goes past UDManager to the stored text, and shows a missing entry as something other
        // than an empty one.
        return KeyValueStore::shared().getString(key).value_or("<missing>");
    }
    /// Commits and opens the same file again, as a new launch would.
    void relaunch() {
        // The path is taken while the store is still open, and the commit must succeed before the
        // close, so that what is read afterwards comes from the file and not from memory.
        std::string path = KeyValueStore::shared().path();
        ASSERT_TRUE(KeyValueStore::shared().commit());
        KeyValueStore::shared().close();
        ASSERT_TRUE(KeyValueStore::shared().open(path).ok);
    }
};

TEST_F(SavedData, EveryValueTypeIsSavedAsItsTextAndSurvivesARelaunch) {
    UDManager::setDataInt("i", -42);
    // Doubles are saved with two decimals, so 1234.567 comes back as 1234.57. UINT64_MAX below
    // needs an integer path all the way: a double would round it up to 2^64.
    UDManager::setDataDouble("d", 1234.567);
    UDManager::setDatalong("l", UINT64_MAX);
    UDManager::setDataString("s", "ハナタマ, 1");
    relaunch();
    EXPECT_EQ(raw("i"), "-42");
    EXPECT_EQ(raw("d"), "1234.57");
    EXPECT_EQ(raw("l"), "18446744073709551615");
    EXPECT_EQ(raw("s"), "ハナタマ, 1");
    EXPECT_EQ(UDManager::getDataInt("i", 7), -42);
    EXPECT_DOUBLE_EQ(UDManager::getDataDouble("d", 7), 1234.57);
    EXPECT_EQ(UDManager::getDatalong("l", 7), UINT64_MAX);
    EXPECT_EQ(UDManager::getDataString("s"), "ハナタマ, 1");
}

TEST_F(SavedData, MissingAndEmptyEntriesGiveTheDefault) {
    UDManager::setDataString("empty", "");
    // An entry holding empty text counts as absent. Each default differs from 0, so a getter that
    // parsed the empty text as zero would be noticed.
    for (const char* key : {"missing", "empty"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(UDManager::getDataInt(key, 5), 5);
        EXPECT_EQ(UDManager::getDataDouble(key, 2.5), 2.5);
        EXPECT_EQ(UDManager::getDatalong(key, 9), 9u);
        EXPECT_EQ(UDManager::getDataString(key), "");
    }
}

TEST_F(SavedData, TextIsReadByItsLeadingNumber) {
    // Parsing skips leading spaces and stops at the first character that cannot belong to the
    // number. Text with no number at all, such as "abc", gives 0 and not the default 5, since the
    // entry exists. Integers past the int range stop at INT_MAX or INT_MIN. In "0x1A" the x ends
    // the number after the 0, and "1e3" is 1 to the integer getters but 1000 to the double getter.
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
        std::uint64_t asLong;
    };
    for (const Case& c : {
             Case{"12abc", 12, 12, 12},
             Case{"abc", 0, 0, 0},
             Case{" -7", -7, -7, 0}, // a negative number is no unsigned number
             Case{"2.75", 2, 2.75, 2},
             Case{"99999999999", INT_MAX, 99999999999.0, 99999999999u},
             Case{"-99999999999", INT_MIN, -99999999999.0, 0},
             // Decimal only; an exponent for the double getter alone.
             Case{"0x1A", 0, 0, 0},
             Case{" -0X1A", 0, 0, 0},
             Case{"1e3", 1, 1000, 1},
             Case{"+2.5E-1", 2, 0.25, 2},
             Case{"1e-999", 1, 0, 1},
         }) {
        SCOPED_TRACE(c.text);
        UDManager::setDataString("k", c.text);
        EXPECT_EQ(UDManager::getDataInt("k", 5), c.asInt);
        EXPECT_EQ(UDManager::getDataDouble("k", 5), c.asDouble);
        EXPECT_EQ(UDManager::getDatalong("k", 5), c.asLong);
    }
}

TEST_F(SavedData, TextNamingAValueThatIsNotFiniteReadsAsTheDefaultInEveryGetter) {
    // Names of non-finite values give the default even in the integer getters, unlike other text
    // without digits, which reads as 0. The integer defaults 5 and 9 differ so that each column
    // shows which getter supplied it.
    struct Case {
        const char* text;
        int asInt;            // of getDataInt("k", 5)
        std::uint64_t asLong; // of getDatalong("k", 9)
    };
    for (const Case& c : {
             Case{"nan", 5, 9},
             Case{"NaN", 5, 9},
             Case{"-nan", 5, 9},
             Case{"nan(1)", 5, 9},
             Case{"inf", 5, 9},
             Case{"-inf", 5, 9},
             Case{" +Infinity", 5, 9},
             Case{"INF", 5, 9},
             // Beyond the double range; the int getters read no exponent and see 1.
             Case{"1e999", 1, 1},
             Case{"-1e999", -1, 0},
         }) {
        SCOPED_TRACE(c.text);
        // The same text goes under a plain key and under the point and high score keys, so the raw
        // getters, the convenience getters and the cached high score are all tried with it. A NaN
        // or infinity let through here would spoil every later sum.
        for (const char* key : {"k", UDManager::PointKey, UDManager::HighScoreKey}) {
            UDManager::setDataString(key, c.text);
        }
        EXPECT_EQ(UDManager::getDataInt("k", 5), c.asInt);
        EXPECT_EQ(UDManager::getDatalong("k", 9), c.asLong);
        EXPECT_EQ(UDManager::getDataDouble("k", 2.5), 2.5);
        EXPECT_EQ(UDManager::getPoint(), 0);
        EXPECT_EQ(UDManager::getHighScore(), 0);
        UDManager::shareUDManager()->setupItemLevel();
        EXPECT_EQ(UDManager::shareUDManager()->highScore, 0);
    }
}

TEST_F(SavedData, DoublesKeepFullPrecisionAcrossReadModifyWrite) {
    // Single precision would read 16777217 back as 16777216 and lose every +1 from then on.
    UDManager::setPoint(16777217);
    EXPECT_EQ(UDManager::getPoint(), 16777217.0);
    UDManager::setPoint(123456789.0);
    EXPECT_EQ(UDManager::getPoint(), 123456789.0);
    // Each round goes through the saved text, so any loss would add up: 123456789 + 3 must give
    // exactly 123456792.
    for (int i = 0; i < 3; ++i) {
        UDManager::setPoint(UDManager::getPoint() + 1);
    }
    EXPECT_EQ(UDManager::getPoint(), 123456792.0);
    EXPECT_EQ(raw(UDManager::PointKey), "123456792.00");

    // Doubles of this size lie 512 apart, so adding 4096 moves eight steps and is exact. The saved
    // text has to carry all the digits before the point to bring the same double back.
    const double quintillions = 4.5e18 + 4096;
    UDManager::setPoint(quintillions);
    EXPECT_EQ(UDManager::getPoint(), quintillions);
}

TEST_F(SavedData, ConvenienceGettersUseTheirKeysAndDefaults) {
    EXPECT_EQ(UDManager::getBodySizeLevel(), 1);
    EXPECT_EQ(UDManager::getMoveSpeedLevel(), 1);
    EXPECT_EQ(UDManager::getGrowSpeedLevel(), 1);
    EXPECT_EQ(UDManager::getSpecialAttackLevel(), 1);
    EXPECT_EQ(UDManager::getTutorialFlag(), 0);
    EXPECT_EQ(UDManager::getPoint(), 0);
    EXPECT_EQ(UDManager::getHighScore(), 0);

    // The keys are spelled out instead of using the constants, and every value is different, so a
    // getter bound to the wrong key or a constant with changed text fails here.
    UDManager::setDataInt("BodySizeLevelKey", 2);
    UDManager::setDataInt("MoveSpeedLevelKey", 3);
    UDManager::setDataInt("GrowSpeedLevelKey", 4);
    UDManager::setDataInt("SpecialAttackLevelKey", 5);
    UDManager::setDataInt("TutorialFlagKey", 6);
    UDManager::setPoint(7.25);
    UDManager::setDataDouble("HighScoreKey", 8);
    EXPECT_EQ(UDManager::getBodySizeLevel(), 2);
    EXPECT_EQ(UDManager::getMoveSpeedLevel(), 3);
    EXPECT_EQ(UDManager::getGrowSpeedLevel(), 4);
    EXPECT_EQ(UDManager::getSpecialAttackLevel(), 5);
    EXPECT_EQ(UDManager::getTutorialFlag(), 6);
    EXPECT_EQ(raw("PointKey"), "7.25");
    EXPECT_EQ(UDManager::getHighScore(), 8);
}

TEST_F(SavedData, ANegativeHighScoreReadsAsZeroExceptThroughTheRawGetter) {
    UDManager::setDataDouble(UDManager::HighScoreKey, -3);
    UDManager::shareUDManager()->setupItemLevel();
    EXPECT_EQ(UDManager::getHighScore(), 0);
    EXPECT_EQ(UDManager::shareUDManager()->highScore, 0);
    // The correction happens on reading only; the stored entry keeps its -3.
    EXPECT_EQ(UDManager::getDataDouble(UDManager::HighScoreKey, 0), -3);
}

TEST_F(SavedData, AValueOutsideItsKeysRangeReadsAsTheNearestValidOne) {
    // Each row stores a text and gives the value that reading it through the key's range must
    // return. An empty entry takes the key's default, such as 1 for a level or the sound switch.
    // The valid discovery statuses are 1, 2 and 4, so a 3 falls back to 2 and a 9 to 4.
    struct Case {
        const char* key;
        const char* text; // nullptr: an empty entry
        double expected;
    };
    for (const Case& c : {
             Case{UDManager::TutorialFlagKey, "-1", 0},
             Case{UDManager::TutorialFlagKey, "33", 33},
             Case{UDManager::TutorialFlagKey, "2147483647", 2147483646}, // one more would overflow
             Case{UDManager::BodySizeLevelKey, "0", 1},
             Case{UDManager::MoveSpeedLevelKey, "-7", 1},
             Case{UDManager::GrowSpeedLevelKey, "2147483647", 99999},
             Case{UDManager::SpecialAttackLevelKey, "80", 80},
             Case{UDManager::SpecialAttackLevelKey, nullptr, 1},
             Case{UDManager::PlaySoundKey, "2", 1},
             Case{UDManager::PlaySoundKey, "-3", 0},
             Case{UDManager::PlaySoundKey, nullptr, 1},
             Case{UDManager::MaxArriveStage, "2147483647", 1e9},
             Case{UDManager::MaxArriveStage, "-4", 0},
             Case{UDManager::TotalGamePlayCountKey, "-1", 0},
             Case{UDManager::TotalBreakCount, "-99999999999", 0},
             Case{UDManager::MovieBoostCountKey, "-2", 0},
             Case{UDManager::BeforeLaunchTimeKey, "-1", 0},
             Case{UDManager::BeforeLaunchTimeKey, "20160703", 20160703},
             Case{UDManager::SelfRankKey, "-5", 0},
             Case{"DiscoveryStatusEnemy_5", "0", 1},
             Case{"DiscoveryStatusEnemy_5", "3", 2},
             Case{"DiscoveryStatusEnemy_5", "9", 4},
             Case{"DiscoveryStatusEnemy_35", nullptr, 1},
             Case{"AteCountEnemy_12", "-4", 0},
             Case{UDManager::PointKey, "-50", 0},
             Case{UDManager::PointKey, "1e300", 1e300},
             Case{UDManager::LastPlayedPointKey, "-1", 0},
             Case{UDManager::HighScoreKey, "-3", 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.key << " " << (c.text ? c.text : "empty"));
        UDManager::setDataString(c.key, c.text ? c.text : "");
        EXPECT_EQ(UDManager::getSavedDouble(c.key), c.expected);
        // 1e300 does not fit an int, and casting it would be undefined behaviour, so the int
        // getter is compared only where the expected value fits.
        if (c.expected <= INT_MAX) {
            EXPECT_EQ(UDManager::getSavedInt(c.key), static_cast<int>(c.expected));
        }
    }
    // The named getters and the cached fields must apply the same ranges as getSavedDouble and
    // getSavedInt, or a bad entry would be corrected in one place and used as it is in another.
    UDManager::setDataString(UDManager::TutorialFlagKey, "-1");
    UDManager::setDataString(UDManager::BodySizeLevelKey, "-1");
    EXPECT_EQ(UDManager::getTutorialFlag(), 0);
    EXPECT_EQ(UDManager::getBodySizeLevel(), 1);
    UDManager::shareUDManager()->setupItemLevel();
    EXPECT_EQ(UDManager::shareUDManager()->tutorialFlag, 0);
    EXPECT_EQ(UDManager::shareUDManager()->bodySizeLevel, 1);
}

TEST_F(SavedData, CountersStopAtTheTopOfTheirRangeInsteadOfOverflowing) {
    // The saved value is brought into range first, then the sum is held at the top. INT_MAX - 5 +
    // 12 would overflow an int and gives INT_MAX; -10 counts as 0, so adding 3 gives 3 and not -7.
    // The tutorial flag's top is INT_MAX - 1, which leaves room for one more increment.
    struct Case {
        const char* key;
        int saved;
        int added;
        int expected;
    };
    for (const Case& c : {
             Case{UDManager::TotalGamePlayCountKey, INT_MAX, 1, INT_MAX},
             Case{UDManager::TotalBreakCount, INT_MAX - 5, 12, INT_MAX},
             Case{UDManager::MovieBoostCountKey, 3, 1, 4},
             Case{"AteCountEnemy_7", INT_MAX - 1, INT_MAX, INT_MAX},
             Case{"AteCountEnemy_7", -10, 3, 3}, // from the nearest valid count, 0
             Case{UDManager::TutorialFlagKey, INT_MAX, 1, INT_MAX - 1},
         }) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.saved << " + " << c.added);
        UDManager::setDataInt(c.key, c.saved);
        EXPECT_EQ(UDManager::addToSavedInt(c.key, c.added), c.expected);
        // The result has to be stored as well as returned, so the entry is read back without range
        // correction.
        EXPECT_EQ(UDManager::getDataInt(c.key, -1), c.expected);
    }
}

TEST_F(SavedData, PointsBeyondTheDoubleRangeAreSavedAsTheLargestDouble) {
    UDManager::setPoint(DBL_MAX);
    // Doubling DBL_MAX gives infinity. Saved as such, it would read back as the default 0 and the
    // player would lose all points, so the setter has to store the largest finite value.
    UDManager::setPoint(UDManager::getPoint() * 2);
    EXPECT_EQ(UDManager::getPoint(), DBL_MAX) << raw(UDManager::PointKey);
}

TEST_F(SavedData, EveryKeyOfTheSaveHasARangeAndNoOtherTextHasOne) {
    UDManager* ud = UDManager::shareUDManager();
    for (const char* key :
         {UDManager::BodySizeLevelKey, UDManager::MoveSpeedLevelKey, UDManager::GrowSpeedLevelKey,
          UDManager::SpecialAttackLevelKey, UDManager::PointKey, UDManager::HighScoreKey,
          UDManager::LastPlayedPointKey, UDManager::MaxArriveStage, UDManager::TotalBreakCount,
          UDManager::TotalGamePlayCountKey, UDManager::MovieBoostCountKey, UDManager::TutorialFlagKey,
          UDManager::PlaySoundKey, UDManager::BeforeLaunchTimeKey, UDManager::SelfRankKey}) {
        EXPECT_NE(savedRangeOf(key), nullptr) << key;
    }
    // The first and last kinds mark the ends of the valid range for keys built per kind.
    for (int kind : {1, 35}) {
        EXPECT_NE(savedRangeOf(ud->getEnemyDiscoveryKey(kind)), nullptr) << kind;
        EXPECT_NE(savedRangeOf(ud->getAteEnemyCountKey(kind)), nullptr) << kind;
    }
    // A key has to match exactly: the number must be present, lie within 1 to 35, and have no
    // leading zero, sign or trailing text. Letter case counts too, so "pointkey" is not the points
    // key.
    for (const char* key : {"k", "AteCountEnemy_", "AteCountEnemy_0", "AteCountEnemy_36", "AteCountEnemy_07",
                            "AteCountEnemy_-1", "AteCountEnemy_1x", "DiscoveryStatusEnemy_99", "pointkey"}) {
        EXPECT_EQ(savedRangeOf(key), nullptr) << key;
    }
}

TEST_F(SavedData, TheCacheChangesOnlyWhenRefreshed) {
    UDManager* ud = UDManager::shareUDManager();
    // This first refresh ties the cached fields to the test's empty store, so the defaults of
    // level 1, sound on and stage 0 are the known starting point.
    ud->setupItemLevel();
    EXPECT_EQ(ud->bodySizeLevel, 1);
    EXPECT_TRUE(ud->playSound);
    EXPECT_EQ(ud->maxArriveStage, 0);

    UDManager::setDataInt(UDManager::BodySizeLevelKey, 11);
    UDManager::setDataInt(UDManager::MoveSpeedLevelKey, 12);
    UDManager::setDataInt(UDManager::GrowSpeedLevelKey, 13);
    UDManager::setDataInt(UDManager::SpecialAttackLevelKey, 14);
    UDManager::setDataInt(UDManager::TutorialFlagKey, 3);
    UDManager::setDataInt(UDManager::PlaySoundKey, 0);
    UDManager::setDataDouble(UDManager::HighScoreKey, 99.5);
    UDManager::setDataInt(UDManager::MaxArriveStage, 47);
    // The setters write to the store alone; code reading the cached fields sees the old level
    // until the next setupItemLevel.
    EXPECT_EQ(ud->bodySizeLevel, 1);

    ud->setupItemLevel();
    EXPECT_EQ(ud->bodySizeLevel, 11);
    EXPECT_EQ(ud->moveSpeedLevel, 12);
    EXPECT_EQ(ud->growSpeedLevel, 13);
    EXPECT_EQ(ud->specialAttackLevel, 14);
    EXPECT_EQ(ud->tutorialFlag, 3);
    EXPECT_FALSE(ud->playSound);
    EXPECT_EQ(ud->highScore, 99.5);
    EXPECT_EQ(ud->maxArriveStage, 47);
}

TEST_F(SavedData, TheSoundSwitchIsOnForAnythingButZero) {
    UDManager* ud = UDManager::shareUDManager();
    // Empty text takes the default, which is on, and 2 is brought down to 1. Only a stored 0 turns
    // the sound off.
    for (auto [text, on] : {std::pair{"0", false}, {"1", true}, {"2", true}, {"", true}}) {
        SCOPED_TRACE(text);
        UDManager::setDataString(UDManager::PlaySoundKey, text);
        ud->setupItemLevel();
        EXPECT_EQ(ud->playSound, on);
    }
}

TEST_F(SavedData, PerKindKeysCarryTheKindInDecimal) {
    UDManager* ud = UDManager::shareUDManager();
    // The number carries no padding, which matters because a padded key such as "AteCountEnemy_07"
    // has no range.
    EXPECT_EQ(ud->getEnemyDiscoveryKey(7), "DiscoveryStatusEnemy_7");
    EXPECT_EQ(ud->getAteEnemyCountKey(12), "AteCountEnemy_12");
    EXPECT_EQ(ud->getAteEnemyCountKey(35), "AteCountEnemy_35");
}

TEST_F(SavedData, KeyNamesAreTheSavedTexts) {
    // These texts are what existing saves are stored under. Changing one would leave its old entry
    // unread, and the player would get the default instead.
    EXPECT_STREQ(UDManager::BodySizeLevelKey, "BodySizeLevelKey");
    EXPECT_STREQ(UDManager::MaxArriveStage, "MaxArriveStage");
    EXPECT_STREQ(UDManager::TotalBreakCount, "TotalBreakCount");
    EXPECT_STREQ(UDManager::TotalGamePlayCountKey, "TotalGamePlayCountKey");
    EXPECT_STREQ(UDManager::BeforeLaunchTimeKey, "BeforeLaunchTimeKey");
    EXPECT_STREQ(UDManager::SelfRankKey, "SelfRankKey");
}

} // namespace
