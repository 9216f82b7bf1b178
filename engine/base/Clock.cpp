/*
 * Answers the time from fixed_ when it is set and from the system clock otherwise; today goes
 * through now, so a fixed moment governs dates too.
 */
#include "engine/base/Clock.h"

#include <ctime>

namespace engine {

Clock& Clock::shared() {
    static Clock instance;
    return instance;
}

Clock::TimePoint Clock::now() const {
    return fixed_ ? *fixed_ : std::chrono::system_clock::now();
}

LocalDate Clock::today() const {
    std::time_t t = std::chrono::system_clock::to_time_t(now());
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Clock::setFixedDate(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // Negative lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    fixed_ = std::chrono::system_clock::from_time_t(std::mktime(&local));
}

} // namespace engine
