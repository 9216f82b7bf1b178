// The save under SIGKILL, the program side. `write <store>` saves game-over frames in a loop, each
// the 75 keys the result and game-over code save, all derived from the frame's number, committed
// together as at a frame's end; it prints "committed <n>" after each commit. `check <store>` opens
// the store as the game does and prints "frame <n>" when every key holds frame n, else what is wrong
// (exit status 1). A new `write` run goes on from the frame the store holds.
#include "core/UDManager.h"
#include "engine/io/KeyValueStore.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kKinds = 35;

/// Every value of frame n, by key: 70 per-kind records and five totals.
template <class Visit> void frameValues(long n, Visit visit) {
    UDManager* manager = UDManager::shareUDManager();
    for (int i = 1; i <= kKinds; ++i) {
        visit(manager->getEnemyDiscoveryKey(i), std::to_string((n + i) % 3));
        visit(manager->getAteEnemyCountKey(i), std::to_string(n * 100 + i));
    }
    visit(UDManager::PointKey, std::to_string(n * 10) + ".25");
    visit(UDManager::HighScoreKey, std::to_string(n * 7));
    visit(UDManager::LastPlayedPointKey, std::to_string(n * 3));
    visit(UDManager::TotalBreakCount, std::to_string(n * 11));
    visit(UDManager::TotalGamePlayCountKey, std::to_string(n));
}

long storedFrame(engine::KeyValueStore& store) {
    const std::optional<std::string> count = store.getString(UDManager::TotalGamePlayCountKey);
    return count ? std::stol(*count) : 0;
}

int write(const std::string& path) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    if (!store.open(path).ok) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    for (long n = storedFrame(store) + 1;; ++n) {
        frameValues(n, [](const std::string& key, const std::string& value) {
            UDManager::setDataString(key, value);
        });
        if (!store.commit()) {
            std::fprintf(stderr, "commit of frame %ld failed: %s\n", n, store.lastError().c_str());
            return 1;
        }
        std::printf("committed %ld\n", n);
        std::fflush(stdout);
    }
}

int check(const std::string& path) {
    engine::KeyValueStore store;
    const engine::KeyValueStore::OpenResult opened = store.open(path);
    if (!opened.ok || opened.recoveredFromCorruption) {
        std::printf("store did not open whole: %s\n", opened.message.c_str());
        return 1;
    }
    const long n = storedFrame(store);
    int wrong = 0;
    frameValues(n, [&](const std::string& key, const std::string& value) {
        const std::optional<std::string> stored = store.getString(key);
        if (n > 0 && stored != value) {
            std::printf("key %s holds %s, frame %ld has %s\n", key.c_str(),
                        stored ? stored->c_str() : "nothing", n, value.c_str());
            ++wrong;
        }
    });
    store.close();
    if (wrong > 0) {
        return 1;
    }
    std::printf("frame %ld\n", n);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        return write(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) {
        return check(argv[2]);
    }
    std::fprintf(stderr, "usage: %s write|check <store file>\n", argv[0]);
    return 2;
}
