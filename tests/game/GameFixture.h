#pragma once

#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace game_testing {

/// A running scene, a store of its own in a fresh folder that is also the only place files are found,
/// a fixed date, a seeded random source, Common at its start values and a freshly reset game manager
/// with empty tables.
class GameFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "game-core-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(engine::KeyValueStore::shared().open((dir / "store.db").string()).ok);

        engine::FileUtils& files = engine::FileUtils::shared();
        savedAssetRoot = files.getAssetRoot();
        savedSearchPaths = files.getSearchPaths();
        files.setAssetRoot(dir.string());
        files.setSearchPaths({dir.string()});

        engine::Clock::shared().setFixedDate(2016, 7, 4);
        engine::Random::shared().seed(20160704);
        resetCommon();

        GameManager* gm = GameManager::getInstance();
        // The fields a new game keeps go back to their values at creation too.
        static_cast<GameParameter&>(*gm) = GameParameter{};
        gm->loadGameData();
        gm->resetGameParameter();
    }

    void TearDown() override {
        if (standInTexture) {
            engine::SpriteFrameCache::shared().removeSpriteFrames();
            standInTexture = nullptr;
        }
        engine::KeyValueStore::shared().close();
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setAssetRoot(savedAssetRoot);
        files.setSearchPaths(savedSearchPaths);
        engine::Clock::shared().useSystemTime();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        EngineFixture::TearDown();
    }

    static void resetCommon() {
        Common::variables = CommonVariables{};
        Common::forgetCostMultipliers();
    }

    void writeFile(const std::string& name, const std::string& content) const {
        // Binary mode keeps "\n" and "\r\n" exactly as given on each platform. An existing file is
        // replaced, and the stream closes on return, so a loader called next finds the whole text.
        std::ofstream out(dir / name, std::ios::binary);
        out << content;
    }

    /// Saves the four upgrade levels and refreshes the cache, as the start of a game does.
    static void setLevels(int bodySize, int moveSpeed, int growSpeed, int specialAttack) {
        UDManager::setDataInt(UDManager::BodySizeLevelKey, bodySize);
        UDManager::setDataInt(UDManager::MoveSpeedLevelKey, moveSpeed);
        UDManager::setDataInt(UDManager::GrowSpeedLevelKey, growSpeed);
        UDManager::setDataInt(UDManager::SpecialAttackLevelKey, specialAttack);
        // Without this call the saved levels would not show in the cached ones.
        GameManager::getInstance()->setGameData();
    }

    static GameManager& gm() { return *GameManager::getInstance(); }

    /// Flip frames "enemy_<kind>_<i>.png", i < perKind, of every kind, as the game's sheets are
    /// registered before the tables load: the detail table takes no more frames than the sheets hold.
    void addStandInEnemyFrames(int perKind) {
        if (!standInTexture) {
            standInTexture = engine::Texture::createWithSurface(engine::createRgbaSurface(8, 8));
            ASSERT_TRUE(standInTexture);
        }
        for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
            for (int i = 0; i < perKind; ++i) {
                engine::SpriteFrameCache::shared().addSpriteFrame(
                    engine::SpriteFrame::create(standInTexture, engine::Rect(0, 0, 8, 8)),
                    "enemy_" + std::to_string(kind) + "_" + std::to_string(i) + ".png");
            }
        }
    }

    // Folder of the running test; it holds the store and the files written by writeFile.
    std::filesystem::path dir;

private:
    engine::Ref<engine::Texture> standInTexture;
    std::string savedAssetRoot;
    std::vector<std::string> savedSearchPaths;
};

} // namespace game_testing
