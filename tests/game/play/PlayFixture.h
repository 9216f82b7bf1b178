#pragma once

#include "app/GameApplication.h"
#include "engine/anim/AnimationRegistry.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/GameFixture.h"

namespace play_testing {

/// The game fixture on the generated asset tree: the game's search paths, its sprite sheets, its
/// sprite animations and its two tables.
class PlayFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setAssetRoot(PLAY_TEST_ASSET_ROOT);
        files.setSearchPaths(GameApplication::searchPaths());
        for (const char* sheet : {"Enemy_1.plist", "Enemy_2.plist", "Player_1.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
        for (const char* animation : {"effect_small.ssbp", "paku_effect.ssbp", "effect_nose.ssbp"}) {
            ASSERT_TRUE(engine::AnimationRegistry::shared().addFile(animation).ok()) << animation;
        }
        gm().loadGameData();
        gm().resetGameParameter();
    }
};

} // namespace play_testing
