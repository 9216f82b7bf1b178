/*
 * Takes down the state a game starts from, puts it back for a replay, and hashes the files the
 * game plays with. captureGameStart and restoreGameStart mirror each other: a value added to one
 * needs its line in the other, or the replay starts from a different state. The visible size is
 * the exception, since it is captured here but used by the headless loop to size its screen.
 * Restoring changes the whole process, its time zone and shared clock included, so it belongs
 * before the game starts.
 */
#include "GameStart.h"

#include "Fnv1a.h"
#include "config/SplashScene.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/SavedRanges.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/SceneController.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace hanatama {

namespace {

// Name and length first, so moving bytes from one file to the other changes the hash.
std::uint64_t hashFiles(const std::vector<std::pair<std::string, std::optional<std::string>>>& files) {
    std::uint64_t hash = kFnv1aStart;
    for (const auto& [name, bytes] : files) {
        hash = fnv1a(name, hash);
        // A missing file and an empty one hash differently: the first adds ":missing:", the second
        // ":0:".
        const std::string length = bytes ? std::to_string(bytes->size()) : "missing";
        hash = fnv1a(":" + length + ":", hash);
        if (bytes) {
            hash = fnv1a(*bytes, hash);
        }
    }
    return hash;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file gives an empty string; nullopt is kept for a file that cannot be opened.
    return bytes.str();
}

// A zone of a fixed offset in POSIX form ("RPL-09:00:00" is nine hours east of UTC).
std::string fixedZone(std::int32_t offsetSeconds) {
    // POSIX counts offsets west of UTC as positive, so the sign is turned. An offset of -12600
    // seconds gives west = 12600 and the zone "RPL+03:30:00".
    const std::int32_t west = -offsetSeconds;
    const std::int32_t size = west < 0 ? -west : west;
    char zone[32];
    std::snprintf(zone, sizeof zone, "RPL%c%02d:%02d:%02d", west < 0 ? '-' : '+', size / 3600, size / 60 % 60,
                  size % 60);
    return zone;
}

} // namespace

ReplayStart captureGameStart() {
    ReplayStart start;
    engine::Random& random = engine::Random::shared();
    start.randomSeed = random.getSeed();
    start.randomDraws = random.getDraws();
    const engine::Clock::TimePoint now = engine::Clock::shared().now();
    start.clockMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // This is the offset in force at the captured moment, daylight saving included, so the zone's
    // name is not needed to get the same local time back.
    start.utcOffsetSeconds = static_cast<std::int32_t>(local.tm_gmtoff);
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    for (const std::string& key : savedKeys()) {
        // A key without a value is left out, not recorded as empty, so restoring leaves it unset
        // as well.
        if (std::optional<std::string> value = store.getString(key)) {
            start.saved.push_back({key, *value});
        }
    }
    start.maxStage = Common::MaxStage;
    start.arrivedMaxStage = Common::ArrivedMaxStage;
    start.activeGamePlayCount = Common::ActiveGamePlayCount;
    start.movieAdRewardPoint = Common::MovieAdRewardPoint;
    const GameManager& game = *GameManager::getInstance();
    start.adsInitialized = game.adsInitialized;
    start.admobRectangle = game.admobRectangle;
    start.rankingEnabled = game.rankingEnabled;
    start.timeLimit = game.timeLimit;
    start.visibleSize = engine::SceneController::shared().getVisibleSize();
    return start;
}

void restoreGameStart(const ReplayStart& start) {
    engine::Random::shared().restore(start.randomSeed, start.randomDraws);
    // The date the daily bonus sees is the recorded one wherever the replay runs.
    setenv("TZ", fixedZone(start.utcOffsetSeconds).c_str(), 1);
    // Makes the C library's local time functions take up the TZ value just set.
    tzset();
    engine::Clock::shared().setFixed(
        engine::Clock::TimePoint(std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
            std::chrono::microseconds(start.clockMicroseconds))));
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    for (const SavedEntry& entry : start.saved) {
        store.set(entry.key, entry.value);
    }
    Common::MaxStage = start.maxStage;
    Common::ArrivedMaxStage = start.arrivedMaxStage;
    Common::ActiveGamePlayCount = start.activeGamePlayCount;
    Common::MovieAdRewardPoint = start.movieAdRewardPoint;
    GameManager& game = *GameManager::getInstance();
    game.adsInitialized = start.adsInitialized;
    game.admobRectangle = start.admobRectangle;
    game.rankingEnabled = start.rankingEnabled;
    game.timeLimit = start.timeLimit;
}

std::uint64_t configurationHash() {
    const std::string folder = engine::FileUtils::shared().getWritablePath();
    // Names and order go into the hash, so renaming or swapping the files changes it even when
    // their bytes stay the same.
    return hashFiles({{Common::JsonFileName, readFile(folder + Common::JsonFileName)},
                      {SplashScene::AdJsonFileName, readFile(folder + SplashScene::AdJsonFileName)}});
}

std::uint64_t tablesHash() {
    const engine::FileUtils& files = engine::FileUtils::shared();
    return hashFiles({{"enemyPattern.csv", files.getStringFromFile("enemyPattern.csv")},
                      {"enemyDetail.csv", files.getStringFromFile("enemyDetail.csv")}});
}

} // namespace hanatama
