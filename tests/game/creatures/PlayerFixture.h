#pragma once

#include "CreatureFixture.h"

namespace creatures_testing {

/// The creature fixture with a player at the start position in a stage-1 field.
class PlayerFixture : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        gm().enemyMovableRect = engine::Rect(0, 0, 640, 900);
        player = addPlayer();
        ASSERT_TRUE(player);
    }

    void TearDown() override {
        player = nullptr;
        CreatureFixture::TearDown();
    }

    engine::Ref<Player> player;
};

} // namespace creatures_testing
