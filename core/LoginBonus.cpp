/*
 * Tells whether a login bonus is due by comparing today's local date, as a yyyymmdd number, with
 * the saved one.
 */
#include "core/Common.h"
#include "core/UDManager.h"
#include "engine/base/Clock.h"

#include <chrono>
#include <cstdlib>

bool Common::isAbleGetLoginBonus() {
    std::string text;
    formatYYYYMMDD(text, std::chrono::system_clock::to_time_t(engine::Clock::shared().now()));
    const int today = std::atoi(text.c_str());
    const int before = UDManager::getSavedInt(UDManager::BeforeLaunchTimeKey);
    const bool due = before < today && before != 0 && UDManager::getPoint() > 0;
    // Saved even when no bonus is due, so a second call on the same day returns false.
    UDManager::setDataInt(UDManager::BeforeLaunchTimeKey, today);
    return due;
}

void Common::formatYYYYMMDD(std::string& out, std::time_t value) {
    std::tm local{};
    localtime_r(&value, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    out = text;
}
