// The saved-data getters on arbitrary stored text, read back from the file after a commit.
#include "FuzzScratch.h"
#include "core/UDManager.h"
#include "engine/io/KeyValueStore.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // The store is shared and stays open between inputs, so only the first input opens the scratch
    // file; later ones overwrite the same keys.
    if (!store.isOpen()) {
        fuzz::require(store.open(fuzz::scratch().file("saved.db")).ok, "the scratch store opens");
    }
    const std::string_view stored = fuzz::text(data, size);
    // Every key gets the same text, so the numeric getters below meet input that need not be a
    // number.
    for (const char* key :
         {UDManager::PointKey, UDManager::HighScoreKey, UDManager::BodySizeLevelKey,
          UDManager::MoveSpeedLevelKey, UDManager::GrowSpeedLevelKey, UDManager::SpecialAttackLevelKey,
          UDManager::TutorialFlagKey, UDManager::PlaySoundKey, UDManager::MaxArriveStage,
          UDManager::BeforeLaunchTimeKey}) {
        store.set(key, stored);
    }
    fuzz::require(store.commit(), "the values commit");
    fuzz::require(store.getString(UDManager::PointKey) == stored, "the stored text reads back whole");

    // The results of these calls are dropped: what is tested is that they return at all on such
    // text.
    UDManager::getDataInt(UDManager::PointKey, 7);
    UDManager::getDatalong(UDManager::BeforeLaunchTimeKey, 7);
    UDManager::getDataDouble(UDManager::PointKey, 7);
    UDManager::getPoint();
    UDManager::getBodySizeLevel();
    UDManager::getTutorialFlag();
    const double high = UDManager::getHighScore();
    // Written as a negation, the check rejects values below 0 but lets NaN pass, which high >= 0
    // would not.
    fuzz::require(!(high < 0), "the high score never reads negative");
    UDManager::shareUDManager()->setupItemLevel();
    // Read after setupItemLevel so that the member is checked with the arbitrary text already
    // stored.
    fuzz::require(!(UDManager::shareUDManager()->highScore < 0),
                  "the cached high score never reads negative");
    return 0;
}
