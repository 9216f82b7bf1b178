#include "core/UDManager.h"

#include "core/SavedRanges.h"
#include "engine/io/KeyValueStore.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <strings.h>

namespace {

/// The saved text, or nothing when the entry is missing or empty.
std::optional<std::string> savedText(std::string_view key) {
    std::optional<std::string> text = engine::KeyValueStore::shared().getString(key);
    if (text && text->empty()) {
        return std::nullopt;
    }
    return text;
}

/// After the blanks and the sign the C library skips.
const char* afterBlanksAndSign(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    if (*text == '+' || *text == '-') {
        ++text;
    }
    return text;
}

/// "nan" and "inf" in any case and with any sign: no getter may hand them on, since no score beats NaN
/// and infinity outgrows every price.
bool namesNonFinite(const char* text) {
    const char* word = afterBlanksAndSign(text);
    return strncasecmp(word, "nan", 3) == 0 || strncasecmp(word, "inf", 3) == 0;
}

/// The saved text as a decimal number with an optional exponent, as strtod reads it but never as
/// hexadecimal ("0x1A" reads as its leading 0, as the int getter reads it). Nothing when the text
/// names or reaches a value beyond the double range.
std::optional<double> decimalDouble(const char* text) {
    if (namesNonFinite(text)) {
        return std::nullopt;
    }
    const char* digits = afterBlanksAndSign(text);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        return 0.0;
    }
    double value = std::strtod(text, nullptr);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

UDManager* UDManager::m_mySingleton = nullptr;

UDManager* UDManager::shareUDManager() {
    if (!m_mySingleton) {
        m_mySingleton = new UDManager();
    }
    return m_mySingleton;
}

void UDManager::setupItemLevel() {
    bodySizeLevel = getBodySizeLevel();
    moveSpeedLevel = getMoveSpeedLevel();
    growSpeedLevel = getGrowSpeedLevel();
    specialAttackLevel = getSpecialAttackLevel();
    tutorialFlag = getTutorialFlag();
    playSound = getSavedInt(PlaySoundKey) != 0;
    highScore = getHighScore();
    maxArriveStage = getSavedInt(MaxArriveStage);
}

std::string UDManager::getEnemyDiscoveryKey(int i) const {
    return EnemyDiscoveryKeyPrefix + std::to_string(i);
}

std::string UDManager::getAteEnemyCountKey(int i) const {
    return AteEnemyCountKeyPrefix + std::to_string(i);
}

std::string UDManager::intText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string UDManager::doubleText(double value) {
    // The largest double has 309 digits before the point.
    char text[320];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void UDManager::setDataInt(std::string_view key, int value) {
    engine::KeyValueStore::shared().set(key, intText(value));
}

void UDManager::setDataDouble(std::string_view key, double value) {
    engine::KeyValueStore::shared().set(key, doubleText(value));
}

void UDManager::setDatalong(std::string_view key, std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
    engine::KeyValueStore::shared().set(key, text);
}

void UDManager::setDataString(std::string_view key, std::string_view value) {
    engine::KeyValueStore::shared().set(key, value);
}

int UDManager::getDataInt(std::string_view key, int defaultValue) {
    std::optional<std::string> text = savedText(key);
    if (!text || namesNonFinite(text->c_str())) {
        return defaultValue;
    }
    // strtoll saturates where atoi would overflow; the int range is then applied here.
    long long value = std::strtoll(text->c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double UDManager::getDataDouble(std::string_view key, double defaultValue) {
    std::optional<std::string> text = savedText(key);
    if (!text) {
        return defaultValue;
    }
    return decimalDouble(text->c_str()).value_or(defaultValue);
}

std::uint64_t UDManager::getDatalong(std::string_view key, std::uint64_t defaultValue) {
    std::optional<std::string> text = savedText(key);
    if (!text || namesNonFinite(text->c_str())) {
        return defaultValue;
    }
    const char* start = text->c_str();
    while (std::isspace(static_cast<unsigned char>(*start))) {
        ++start;
    }
    // strtoull would wrap a negative number around to a huge one.
    if (*start == '-') {
        return 0;
    }
    return std::strtoull(start, nullptr, 10);
}

std::string UDManager::getDataString(std::string_view key) {
    return engine::KeyValueStore::shared().getString(key).value_or(std::string());
}

double UDManager::getSavedDouble(std::string_view key) {
    const SavedRange* range = savedRangeOf(key);
    assert(range && "a key of the save");
    if (!range) {
        return getDataDouble(key, 0);
    }
    return range->nearest(getDataDouble(key, range->defaultValue));
}

int UDManager::getSavedInt(std::string_view key) {
    const SavedRange* range = savedRangeOf(key);
    assert(range && "a key of the save");
    if (!range) {
        return getDataInt(key, 0);
    }
    // Every int key's range lies inside the int range.
    return static_cast<int>(range->nearest(getDataInt(key, static_cast<int>(range->defaultValue))));
}

int UDManager::addToSavedInt(std::string_view key, int amount) {
    const double sum = static_cast<double>(getSavedInt(key)) + amount;
    const SavedRange* range = savedRangeOf(key);
    const int saved =
        static_cast<int>(range ? range->nearest(sum) : std::clamp<double>(sum, INT_MIN, INT_MAX));
    setDataInt(key, saved);
    return saved;
}

int UDManager::getBodySizeLevel() {
    return getSavedInt(BodySizeLevelKey);
}

int UDManager::getMoveSpeedLevel() {
    return getSavedInt(MoveSpeedLevelKey);
}

int UDManager::getGrowSpeedLevel() {
    return getSavedInt(GrowSpeedLevelKey);
}

int UDManager::getSpecialAttackLevel() {
    return getSavedInt(SpecialAttackLevelKey);
}

int UDManager::getTutorialFlag() {
    return getSavedInt(TutorialFlagKey);
}

double UDManager::getPoint() {
    return getSavedDouble(PointKey);
}

void UDManager::setPoint(double point) {
    setDataDouble(PointKey, savedRangeOf(PointKey)->nearest(point));
}

double UDManager::getHighScore() {
    return getSavedDouble(HighScoreKey);
}
