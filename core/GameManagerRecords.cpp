/*
 * Carries discoveries and eaten counts from the running game into the saved data and on to the
 * detail table. The two setup methods fill the maps at the start, and eating an enemy changes only
 * these maps. finishedGame then writes them out, and updateEnemyDetail reads the saved values back
 * into the table rows and discoveredCount, from which enemyAteRatio takes its percentage.
 */
#include "core/GameManager.h"
#include "core/UDManager.h"

namespace {

int savedDiscoveryStatus(int kind) {
    return UDManager::getSavedInt(UDManager::shareUDManager()->getEnemyDiscoveryKey(kind));
}

int savedAteCount(int kind) {
    return UDManager::getSavedInt(UDManager::shareUDManager()->getAteEnemyCountKey(kind));
}

} // namespace

void GameManager::setEnemyDiscoveryStatus() {
    discoveryStatuses.clear();
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        // Kinds already found get no entry, so finishedGame cannot set a Discovered kind back to
        // NewDiscovery.
        if (savedDiscoveryStatus(kind) == Enums::Undiscovered) {
            discoveryStatuses.emplace(kind, Enums::Undiscovered);
        }
    }
}

void GameManager::resetAteEnemyCount() {
    ateCounts.clear();
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        ateCounts.emplace(kind, 0);
    }
}

void GameManager::checkEatenEnemyStatus(int kind) {
    auto it = discoveryStatuses.find(kind);
    // Eating the same kind again changes nothing, as its entry is no longer Undiscovered.
    if (it != discoveryStatuses.end() && it->second == Enums::Undiscovered) {
        it->second = Enums::NewDiscovery;
    }
}

void GameManager::countUpAteEnemy(int kind) {
    auto it = ateCounts.find(kind);
    // A kind outside the prepared range is ignored; indexing with [] would add an entry for it.
    if (it != ateCounts.end()) {
        it->second += 1;
    }
}

void GameManager::saveAteEnemyCount() {
    UDManager* store = UDManager::shareUDManager();
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        auto it = ateCounts.find(kind);
        if (it != ateCounts.end()) {
            // Adds to the saved total and leaves ateCounts filled, so a second call before
            // resetAteEnemyCount would add the same game again.
            UDManager::addToSavedInt(store->getAteEnemyCountKey(kind), it->second);
        }
    }
}

void GameManager::finishedGame() {
    UDManager* store = UDManager::shareUDManager();
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        auto it = discoveryStatuses.find(kind);
        if (it != discoveryStatuses.end() && it->second == Enums::NewDiscovery) {
            UDManager::setDataInt(store->getEnemyDiscoveryKey(kind), Enums::NewDiscovery);
        }
    }
    saveAteEnemyCount();
    // Has to come last, because it reads the saved values and not the maps of this game.
    updateEnemyDetail();
}

void GameManager::updateEnemyDetail() {
    discoveredCount = 0;
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        auto [first, last] = enemyDetails.equal_range(kind);
        for (auto it = first; it != last; ++it) {
            const int status = savedDiscoveryStatus(kind);
            it->second.discoveryStatus = status;
            // NewDiscovery and Discovered both count as found. A kind without a detail row adds
            // nothing.
            if (status != Enums::Undiscovered) {
                discoveredCount += 1;
            }
            it->second.ateCount = savedAteCount(kind);
        }
    }
}

void GameManager::removeNewDiscovery(int kind) {
    // Saved at once, without waiting for finishedGame. discoveredCount stays unchanged, since a
    // kind moving from NewDiscovery to Discovered was already counted.
    UDManager::setDataInt(UDManager::shareUDManager()->getEnemyDiscoveryKey(kind), Enums::Discovered);
    auto [first, last] = enemyDetails.equal_range(kind);
    for (auto it = first; it != last; ++it) {
        it->second.discoveryStatus = Enums::Discovered;
    }
}

int GameManager::enemyAteRatio() {
    // The cast comes before the division to keep the fraction; integer division would give 0 until
    // every kind is found. With 12 of 35 found, 34.28 is returned as 34.
    return static_cast<int>(static_cast<float>(discoveredCount) / Common::enemyAllCount * 100);
}
