/*
 * Checks the rules an enemy follows for its score, its size and its contact with the player.
 * Enemies are built from pattern rows by addEnemy, and the player exists only as the position and
 * radius that publishPlayer puts into the game manager. Contact tests place an enemy at an exact
 * distance, then either call the contact check directly or run one update, and count the
 * callbacks. Radii decide who wins, and centre distance decides whether they meet.
 */
#include "CreatureFixture.h"

#include <cmath>
#include <limits>

namespace {

using creatures_testing::CreatureFixture;
using engine::Ref;

using EnemyScore = CreatureFixture;

TEST_F(EnemyScore, tablePowerUpToStage44ThenTheTenthPowerOfTheStage) {
    // Up to stage 44 the score is the stage's table value raised to the stage, times the size.
    // Where the table has no entry for the stage, or the power is not finite, the stage to the
    // tenth power takes its place: stage 12 with an 11-entry table gives 12^10 * 0.5.
    struct Case {
        const char* name;
        int stage;
        std::vector<double> table;
        double expected; // for size 0.5
    };
    const std::vector<double> full(44, 1.5);
    std::vector<double> steep(44, 1.5);
    steep[43] = 8.0; // 8^44 is past the largest float
    for (const Case& c : {
             // The expected power is worked out in float and then widened, as the score itself is.
             // A power taken in double would differ by more than EXPECT_DOUBLE_EQ allows at stage
             // 44.
             Case{"first stage", 1, full, std::pow(1.5f, 1.0f) * 0.5},
             Case{"last stage of the table", 44, full, static_cast<double>(std::pow(1.5f, 44.0f)) * 0.5},
             Case{"past the table", 45, full, std::pow(45.0, 10.0) * 0.5},
             Case{"short table", 12, std::vector<double>(11, 1.5), std::pow(12.0, 10.0) * 0.5},
             Case{"no table", 1, {}, 1.0 * 0.5},
             Case{"power beyond single precision", 44, steep, std::pow(44.0, 10.0) * 0.5},
         }) {
        SCOPED_TRACE(c.name);
        Common::BaseScoreTable = c.table;
        Ref<Enemy> enemy = addEnemy(row(4, 0.5f, c.stage));
        ASSERT_TRUE(enemy);
        EXPECT_TRUE(std::isfinite(enemy->getScore()));
        EXPECT_DOUBLE_EQ(enemy->getScore(), c.expected);
        // The row carries the score as well, and it must agree with the getter.
        EXPECT_DOUBLE_EQ(enemy->getRow().score, c.expected);
        enemy->removeFromParent();
    }
}

TEST_F(EnemyScore, scalingGrowsWithTheEnemysStage) {
    Ref<Enemy> enemy = addEnemy(row(4, 0.5f, 3));
    EXPECT_DOUBLE_EQ(enemy->getScaling(), 2.0);
    // 180 at scale 2 means 90 points per unit of scale, a little inside the 100-point half width
    // of the 200-point picture.
    EXPECT_NEAR(enemy->getEnemyRadius(), 180.0, 1e-4);
    EXPECT_FLOAT_EQ(enemy->getScale(), 2.0f);
}

TEST_F(EnemyScore, equalSizeBoundsGiveExactlyThatSize) {
    for (float size : {0.29f, 0.5f, 1.37f}) {
        Ref<Enemy> enemy = addEnemy(row(4, size));
        // Sizes are worked in whole hundredths: 1.37 becomes 137 and then 1.37 again. With equal
        // bounds nothing is left to chance.
        EXPECT_NEAR(enemy->getScaling(), std::floor(size * 100) * 0.01, 1e-12);
        enemy->removeFromParent();
    }
}

/// The eat-or-be-eaten test with the player published at the field's centre.
class SizeTest : public CreatureFixture {
protected:
    // The outcome a contact should have; the expected callback counts and absorb state are derived
    // from it.
    enum Outcome { Nothing, EnemyEaten, PlayerBitten };
};

TEST_F(SizeTest, tieGoesToThePlayerAndCentresDecideInsideTheInvincibilityRules) {
    // The player eats when its radius is at least the enemy's, and is bitten when the enemy's is
    // larger. Either way the centre distance must be strictly less than the larger radius, so a
    // centre exactly on the rim does nothing. Invincibility stops the bite but not the eating, and
    // a stage change stops the bite too.
    struct Case {
        const char* name;
        float radiusDelta;   // player radius minus enemy radius
        float distanceDelta; // centre distance minus the larger radius: one centre inside the other
        bool invincible;
        bool stageChanging;
        Outcome expected;
    };
    for (const Case& c : {
             Case{"tie, centre inside", 0, -0.01f, false, false, EnemyEaten},
             Case{"tie, centre on the rim", 0, 0, false, false, Nothing},
             Case{"player just larger", 0.01f, -0.01f, false, false, EnemyEaten},
             Case{"player just larger, apart", 0.01f, 0.01f, false, false, Nothing},
             Case{"enemy just larger", -0.01f, -0.01f, false, false, PlayerBitten},
             Case{"enemy just larger, on the rim", -0.01f, 0, false, false, Nothing},
             Case{"enemy larger, player invincible", -0.01f, -0.01f, true, false, Nothing},
             Case{"enemy larger, stage changing", -0.01f, -0.01f, false, true, Nothing},
             Case{"tie while invincible still eats", 0, -0.01f, true, false, EnemyEaten},
             Case{"far apart", 0, 500, false, false, Nothing},
         }) {
        SCOPED_TRACE(c.name);
        Ref<Enemy> enemy = addEnemy(row(4, 0.5f));
        int eaten = 0, bitten = 0;
        enemy->setEatenCallback([&](Enemy*) { ++eaten; });
        enemy->setEatsPlayerCallback([&](Enemy*) { ++bitten; });
        const auto er = static_cast<float>(enemy->getEnemyRadius());
        // Built from the enemy's own radius, so a delta of 0 is a true tie.
        const float pr = er + c.radiusDelta;
        publishPlayer({320, 450}, pr);
        gm().playerInvincible = c.invincible;
        gm().stageChanging = c.stageChanging;
        enemy->setPosition(320 + std::max(er, pr) + c.distanceDelta, 450);
        // Called directly instead of through update, so no movement disturbs distances that differ
        // by only 0.01.
        enemy->checkContactToPlayer();
        EXPECT_EQ(eaten, c.expected == EnemyEaten ? 1 : 0);
        EXPECT_EQ(bitten, c.expected == PlayerBitten ? 1 : 0);
        EXPECT_EQ(enemy->getAbsorbState(), c.expected == EnemyEaten ? Enemy::PulledIn : Enemy::Roaming);
        enemy->removeFromParent();
    }
}

TEST_F(SizeTest, anEnemyStillFadingInNeitherEatsNorIsEaten) {
    Ref<Enemy> small = addEnemy(row(4, 0.1f));
    Ref<Enemy> big = addEnemy(row(4, 3.0f));
    int calls = 0;
    small->setEatenCallback([&](Enemy*) { ++calls; });
    big->setEatsPlayerCallback([&](Enemy*) { ++calls; });
    publishPlayer({320, 450}, 50);
    // The area is wide enough that its edges play no part at (320, 450). One enemy is much smaller
    // than the player and the other much larger, so by size alone one would be eaten and the other
    // would bite.
    gm().enemyMovableRect = engine::Rect(-1000, -1000, 3000, 3000);
    small->updateMobableRect();
    big->updateMobableRect();
    small->setPosition(320, 450);
    big->setPosition(320, 450);
    step(); // the fade-in has begun but not finished
    // The step may have moved both enemies, so they are put back on the player's centre. The
    // opacity checks then make sure the fade really is unfinished, without which the test would
    // prove nothing.
    small->setPosition(320, 450);
    big->setPosition(320, 450);
    ASSERT_LT(small->getOpacity(), 255);
    ASSERT_LT(big->getOpacity(), 255);
    small->update(1 / 60.f);
    big->update(1 / 60.f);
    EXPECT_EQ(calls, 0);
}

TEST_F(SizeTest, aFadeInSurvivesAPlayerWithoutRadius) {
    publishPlayer({320, 450}, 0);
    Ref<Enemy> enemy = addEnemy(row(4, 0.5f));
    // At 1/60 s a frame, seven frames last about 0.117 s, just past the end of the fade. A player
    // radius of 0 must not keep it from finishing.
    step(7); // the quick fade of a small enemy: 0.1 s
    EXPECT_EQ(enemy->getOpacity(), 255);
}

// The danger cue's test against the frame's own bite: an enemy centred on the player is cued exactly
// when its next frame bites, through fade-in, absorption and the player outgrowing it.
TEST_F(SizeTest, theDangerCueIsOnExactlyTheEnemiesWhoseTouchWouldBite) {
    struct Case {
        const char* name;
        float radiusDelta; // enemy radius minus player radius
        bool fadedIn;
        bool pulledIn;
    };
    for (const Case& c : {
             Case{"enemy just larger", 0.01f, true, false},
             Case{"enemy far larger", 40, true, false},
             Case{"tie", 0, true, false},
             Case{"player just larger", -0.01f, true, false},
             Case{"enemy larger, still fading in", 0.01f, false, false},
             Case{"enemy larger, being pulled in", 0.01f, true, true},
         }) {
        SCOPED_TRACE(c.name);
        // Speed 0 keeps the enemy on the player's centre during the update, so distance never
        // decides the result.
        Ref<Enemy> enemy = addEnemy(row(4, 0.5f, 1, 0));
        gm().enemyMovableRect = engine::Rect(-1000, -1000, 3000, 3000);
        enemy->updateMobableRect();
        int bitten = 0;
        enemy->setEatsPlayerCallback([&](Enemy*) { ++bitten; });
        const auto er = static_cast<float>(enemy->getEnemyRadius());
        publishPlayer({320, 450}, er - c.radiusDelta);
        enemy->setPosition(320, 450);
        enemy->setOpacity(c.fadedIn ? 255 : 128);
        if (c.pulledIn) {
            enemy->eaten();
        }
        // The cue is read before the update, because the update may itself change the state the
        // cue depends on.
        const bool cued = enemy->couldBitePlayer();
        enemy->update(1 / 60.f);
        // No outcome is listed in the table; the cue is held against what the frame really does,
        // so the two rules cannot drift apart.
        EXPECT_EQ(cued, bitten == 1);
        enemy->removeFromParent();
    }
}

// The pulse: a biter within one player radius of touching; a smaller enemy as near never pulses.
TEST_F(SizeTest, onlyABiterAboutToTouchThePlayerIsClosingIn) {
    struct Case {
        const char* name;
        float radiusDelta; // enemy radius minus player radius
        float gap;         // from rim to rim, in player radii
        bool closing;
    };
    for (const Case& c : {
             Case{"larger, just within", 10, 0.99f, true},
             Case{"larger, touching", 10, 0, true},
             Case{"larger, just beyond", 10, 1.01f, false},
             Case{"smaller, touching", -10, 0, false},
         }) {
        SCOPED_TRACE(c.name);
        Ref<Enemy> enemy = addEnemy(row(4, 0.5f, 1, 0));
        // A new enemy is still fading in and could not bite, so it is made fully opaque first.
        enemy->setOpacity(255);
        const auto er = static_cast<float>(enemy->getEnemyRadius());
        const float pr = er - c.radiusDelta;
        publishPlayer({320, 450}, pr);
        // The two radii bring the rims together, and the gap is added in player radii. With an
        // enemy radius of 45 and a player radius of 35, a gap of 0.99 puts the centres 45 + 35 +
        // 34.65 = 114.65 apart, just inside the limit of 115.
        enemy->setPosition(320 + er + pr + c.gap * pr, 450);
        EXPECT_EQ(enemy->isClosingOnPlayer(), c.closing);
        enemy->removeFromParent();
    }
}

} // namespace
