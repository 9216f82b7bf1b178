/*
 * Checks when the daily bonus is due. isAbleGetLoginBonus is more than a question: it compares the
 * saved launch date with today and then saves today, even when the answer is no, so asking twice
 * on one day gives a different second answer. The fixture's fixed clock supplies today, 4 July
 * 2016.
 */
#include "GameFixture.h"

#include <ctime>

namespace {

using engine::Clock;
using game_testing::GameFixture;

class LoginBonus : public GameFixture {
protected:
    // −1 stands for no saved date.
    static int savedDate() { return UDManager::getDataInt(UDManager::BeforeLaunchTimeKey, -1); }
};

TEST_F(LoginBonus, IsDueOnceADayAfterAnEarlierLaunchWithPoints) {
    UDManager::setDataInt(UDManager::BeforeLaunchTimeKey, 20160703);
    UDManager::setPoint(5);
    EXPECT_TRUE(Common::isAbleGetLoginBonus());
    EXPECT_EQ(savedDate(), 20160704);
    EXPECT_FALSE(Common::isAbleGetLoginBonus());

    Clock::shared().setFixedDate(2016, 7, 5);
    EXPECT_TRUE(Common::isAbleGetLoginBonus());
    // Dates are saved as one number, year first, so 20170101 is later than 20160705 although its
    // month and day are smaller.
    Clock::shared().setFixedDate(2017, 1, 1); // across a year
    EXPECT_TRUE(Common::isAbleGetLoginBonus());
    EXPECT_EQ(savedDate(), 20170101);
}

TEST_F(LoginBonus, TheFirstLaunchGetsNoneButIsRemembered) {
    UDManager::setPoint(5);
    EXPECT_FALSE(Common::isAbleGetLoginBonus());
    EXPECT_EQ(savedDate(), 20160704);
    // The date remembered by the refused first launch is what makes the next day count.
    Clock::shared().setFixedDate(2016, 7, 5);
    EXPECT_TRUE(Common::isAbleGetLoginBonus());
}

TEST_F(LoginBonus, APlayerWithoutPointsGetsNoneButTheDateMoves) {
    // No points are saved in the fixture's new store, so just the missing points stand in the way
    // here.
    UDManager::setDataInt(UDManager::BeforeLaunchTimeKey, 20160703);
    EXPECT_FALSE(Common::isAbleGetLoginBonus());
    EXPECT_EQ(savedDate(), 20160704);
}

TEST_F(LoginBonus, AClockTurnedBackGetsNone) {
    // The saved date lies six days ahead of the clock. It is moved back to today, so the bonus
    // does not have to wait until 10 July has passed.
    UDManager::setDataInt(UDManager::BeforeLaunchTimeKey, 20160710);
    UDManager::setPoint(5);
    EXPECT_FALSE(Common::isAbleGetLoginBonus());
    EXPECT_EQ(savedDate(), 20160704);
}

TEST_F(LoginBonus, DatesAreWrittenWithTwoDigitMonthAndDay) {
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 5 January.
    local.tm_year = 2016 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 12;
    // −1 lets mktime work out daylight saving; starting from noon, an hour's shift cannot change
    // the date.
    local.tm_isdst = -1;
    std::string text;
    Common::formatYYYYMMDD(text, std::mktime(&local));
    EXPECT_EQ(text, "20160105");
}

} // namespace
