/*
 * Runs enemies of four movement classes through a stepped frame loop and checks where they go, how
 * they turn and which state they report. A test sets the stage with zoomTo(), places the player
 * through publishPlayer(), builds enemies from rows, then advances frames with step() or calls a
 * move method directly. Stage, player and invincibility are shared through gm(), so they must be
 * set before the enemy code that reads them runs. Tests that want an undisturbed pattern keep the
 * player at (-5000, -5000).
 */
#include "CreatureFixture.h"
#include "creatures/EnemyType1.h"
#include "creatures/EnemyType2.h"
#include "creatures/EnemyType3.h"
#include "creatures/EnemyType4.h"

#include <cmath>
#include <functional>

namespace {

using creatures_testing::CreatureFixture;
using engine::Ref;

/// A movement pattern that reports after each of its own updates.
template <class Pattern> class Watched : public Pattern {
public:
    // Has to be built as a Watched: the pattern's own create() would give an object without the
    // hook below.
    static Ref<Watched> create(const Structs::EnemyPackage& row) {
        return engine::createInitialized<Watched>(row);
    }
    std::function<void(Enemy*)> afterUpdate;
    void update(float dt) override {
        Pattern::update(dt);
        if (afterUpdate) {
            afterUpdate(this);
        }
    }
};

class MovementPatterns : public CreatureFixture {
protected:
    /// The field layer as the game zooms it: scaled about the centre of the play field.
    void zoomTo(int stage) {
        gm().stageNumber = stage;
        gm().setEnemyMovableRect();
        field->setContentSize({640, 900});
        field->setAnchorPoint({0.5f, 0.5f});
        field->setPosition(320, 450);
        // The scale halves per stage: 1 at stage 1, 0.5 at stage 2, 0.25 at stage 3. World
        // distances double to match, which is the factor k in the tests below.
        field->setScale(static_cast<float>(std::pow(0.5, stage - 1)));
    }
    template <class Pattern> Ref<Watched<Pattern>> addWatched(const Structs::EnemyPackage& r) {
        Ref<Watched<Pattern>> enemy = Watched<Pattern>::create(r);
        EXPECT_TRUE(enemy);
        field->addChild(enemy, 2);
        return enemy;
    }
};

TEST_F(MovementPatterns, everyPatternStaysInsideItsRectAfterEachUpdateForAMinute) {
    for (int stage : {1, 2, 32}) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        zoomTo(stage);
        const double k = std::pow(2.0, stage - 1);
        publishPlayer(gm().adjustPosition({320, 450}, stage), static_cast<float>(30 * k));
        int outside = 0, checks = 0;
        std::vector<Ref<Enemy>> enemies;
        std::vector<engine::Vec2> starts;
        std::vector<float> startRotations;
        // Generic because afterUpdate belongs to four separate Watched types with no shared base
        // that has it. The hook refers to outside and checks, so the enemies must stop updating
        // before those counters go out of scope.
        auto watch = [&](auto enemy) {
            enemy->afterUpdate = [&](Enemy* e) {
                ++checks;
                if (e->getAbsorbState() == Enemy::Roaming &&
                    !e->getMovableRect().containsPoint(e->getPosition())) {
                    ++outside;
                }
            };
            enemies.push_back(enemy);
            starts.push_back(enemy->getPosition());
            startRotations.push_back(enemy->getRotation());
        };
        for (int i = 0; i < 6; ++i) {
            const float size = 0.2f + 0.1f * static_cast<float>(i);
            watch(addWatched<EnemyType1>(row(1, size, stage)));
            watch(addWatched<EnemyType2>(row(2, size, stage)));
            watch(addWatched<EnemyType3>(row(3, size, stage)));
            watch(addWatched<EnemyType4>(row(4, size, stage)));
        }
        step(3600);
        EXPECT_EQ(outside, 0);
        // If the hooks did not run, outside would stay 0 and prove nothing. 3600 frames for 24
        // enemies make 86400 reports.
        EXPECT_GE(checks, 3600 * 24);
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const engine::Vec2 p = enemies[i]->getPosition();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // Far stages are too coarse in single precision for a 100-unit hop to show, or for the
            // creep of a wanderer that speeds up by 0.01 units a frame: there it shows by turning.
            if (stage == 32 && dynamic_cast<EnemyType3*>(enemies[i].get())) {
                EXPECT_TRUE(p != starts[i] || enemies[i]->getRotation() != startRotations[i])
                    << "enemy " << i << " never moved or turned";
            } else if (stage < 32 || dynamic_cast<EnemyType1*>(enemies[i].get()) == nullptr) {
                // Types 2 and 4 must change position on all three stages, types 1 and 3 on the
                // first two. From 2^31 upwards neighbouring floats lie at least 256 apart, so
                // adding 100 gives the same value back.
                EXPECT_NE(p, starts[i]) << "enemy " << i << " never moved";
            }
        }
        for (const Ref<Enemy>& e : enemies) {
            e->removeFromParent();
        }
    }
}

TEST_F(MovementPatterns, theRowsMovePatternPicksTheClass) {
    struct Case {
        int pattern;
        const char* type;
    };
    // Patterns 1 to 3 select their own class. Type 4 is also the fallback, so the out-of-range
    // values 0, 5 and -3 must end there.
    for (const Case& c : {Case{1, "1"}, Case{2, "2"}, Case{3, "3"}, Case{4, "4"}, Case{0, "4"}, Case{5, "4"},
                          Case{-3, "4"}}) {
        Ref<Enemy> enemy = addEnemy(row(c.pattern));
        const char* made = dynamic_cast<EnemyType1*>(enemy.get())   ? "1"
                           : dynamic_cast<EnemyType2*>(enemy.get()) ? "2"
                           : dynamic_cast<EnemyType3*>(enemy.get()) ? "3"
                           : dynamic_cast<EnemyType4*>(enemy.get()) ? "4"
                                                                    : "none";
        EXPECT_STREQ(made, c.type) << "move_pattern " << c.pattern;
    }
}

// The rows differ only in pattern and stage, so the factors 0.5, 0.4 and 0.2 belong to the
// classes. The walker's step is 100 × 0.5 × 1 × 0.01 = 0.5 at stage 1 and 2 at stage 3, where k is
// 4; the chase distance goes from 300 to 1200.
TEST_F(MovementPatterns, speedsAndReachGrowWithTheStageWorld) {
    for (int stage : {1, 3}) {
        zoomTo(stage);
        const float k = static_cast<float>(std::pow(2.0, stage - 1));
        auto walker = EnemyType2::create(row(2, 0.5f, stage, 100, 300));
        auto wanderer = EnemyType3::create(row(3, 0.5f, stage, 100, 300));
        auto drifter = EnemyType4::create(row(4, 0.5f, stage, 100, 300));
        EXPECT_FLOAT_EQ(walker->getStep(), 100 * 0.5f * k * 0.01f);
        EXPECT_FLOAT_EQ(wanderer->getMaxStep(), 100 * 0.4f * k * 0.01f);
        EXPECT_FLOAT_EQ(wanderer->getRow().chase_distance, 300 * k);
        EXPECT_FLOAT_EQ(drifter->getStep(), 100 * 0.2f * k * 0.01f);
    }
}

// Calling setup() again plays the respawn. It must both raise the ready flag and remove the move
// action: an old hop left running would go on beside the next one.
TEST_F(MovementPatterns, aHopCutByARespawnStartsAgainAtOnce) {
    zoomTo(1);
    publishPlayer({-5000, -5000}, 100);
    Ref<Enemy> hopper = addEnemy(row(1));
    step();
    EXPECT_FALSE(hopper->isReadyToMove());
    hopper->setup();
    EXPECT_TRUE(hopper->isReadyToMove());
    EXPECT_EQ(hopper->getActionByTag(Enemy::MoveActionTag), nullptr);
    hopper->scheduleUpdate();
    step();
    EXPECT_NE(hopper->getActionByTag(Enemy::MoveActionTag), nullptr);
}

TEST_F(MovementPatterns, aCornerWalkerStandsUntilItsFirstTurnThenTurnsClockwise) {
    zoomTo(1);
    publishPlayer({-5000, -5000}, 100);
    for (int i = 0; i < 8; ++i) {
        Ref<EnemyType2> walker = EnemyType2::create(row(2));
        field->addChild(walker);
        const int first = walker->getDirection();
        ASSERT_GE(first, 0);
        ASSERT_LE(first, 3);
        EXPECT_EQ(walker->getVelocity(), engine::Vec2());
        EXPECT_FALSE(walker->isTurningLeft());
        const engine::Vec2 start = walker->getPosition();
        int frames = 0;
        // The ready flag drops at the first turn. The cap of 5000 frames keeps a walker that does
        // not turn from hanging the test, and the assertion after the loop tells the two exits
        // apart.
        while (walker->isReadyToMove() && frames < 5000) {
            step();
            ++frames;
        }
        ASSERT_FALSE(walker->isReadyToMove());
        EXPECT_EQ(walker->getPosition(), start);
        const int clockwise[] = {1, 2, 3, 0};
        EXPECT_EQ(walker->getDirection(), clockwise[first]);
        const float s = walker->getStep();
        // Directions 0 to 3 are left, up, right and down, with y pointing up. A walker that began
        // at 3 is now at 0 and has velocity (-s, 0).
        const engine::Vec2 expected[] = {{-s, 0}, {0, s}, {s, 0}, {0, -s}};
        EXPECT_EQ(walker->getVelocity(), expected[walker->getDirection()]);
        walker->removeFromParent();
    }
}

TEST_F(MovementPatterns, cornerTurnsFollowTheirSense) {
    zoomTo(1);
    Ref<EnemyType2> walker = EnemyType2::create(row(2));
    const int right[] = {1, 2, 3, 0}, left[] = {3, 0, 1, 2};
    for (int d = 0; d < 4; ++d) {
        walker->setup();
        // setup() picks the direction anew, so it is repeated until the wanted one comes up.
        while (walker->getDirection() != d) {
            walker->setup();
        }
        walker->moveToRight();
        EXPECT_EQ(walker->getDirection(), right[d]);
        walker->moveToLeft();
        EXPECT_EQ(walker->getDirection(), d);
        walker->moveToLeft();
        EXPECT_EQ(walker->getDirection(), left[d]);
    }
}

TEST_F(MovementPatterns, aChaserChasesOnlyWithinItsDistanceOnceFadedInAndFreezesForAnInvinciblePlayer) {
    struct Case {
        const char* name;
        float distance;
        bool fadedIn;
        bool invincible;
        bool chases;
        bool moves;
    };
    // The limit is inclusive: a player exactly 300 away is chased, one at 301 is not. The last two
    // cases lie well within range, so only the unfinished fade or the invincibility can hold the
    // chaser back.
    for (const Case& c :
         {Case{"inside", 299, true, false, true, true}, Case{"at the edge", 300, true, false, true, true},
          Case{"outside", 301, true, false, false, false},
          Case{"inside while fading in", 100, false, false, false, false},
          Case{"invincible player", 100, true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        zoomTo(1);
        publishPlayer({-5000, -5000}, 100);
        Ref<EnemyType3> chaser = EnemyType3::create(row(3, 0.5f, 1, 100, 300));
        field->addChild(chaser);
        chaser->stopAllActions(); // no wander turn under way
        chaser->setOpacity(c.fadedIn ? 255 : 200);
        chaser->setPosition(320, 450);
        chaser->setRotation(0);
        publishPlayer({320 + c.distance, 450}, 10);
        gm().playerInvincible = c.invincible;
        chaser->originalMove();
        EXPECT_EQ(chaser->isChasing(), c.chases);
        if (c.chases) {
            // The chaser heads straight for the player at full step, 100 × 0.4 × 0.01 = 0.4, and
            // reaches x = 320.4. It does not wait to face the player: its rotation starts at 0,
            // while facing one on its right takes -180.
            EXPECT_NEAR(chaser->getPositionX(), 320 + chaser->getMaxStep(), 1e-3);
            EXPECT_FLOAT_EQ(chaser->getPositionY(), 450);
        } else if (!c.moves) {
            // A wanderer chooses first and moves only after its turn.
            EXPECT_EQ(chaser->getPosition(), engine::Vec2(320, 450));
        }
        gm().playerInvincible = false;
        chaser->removeFromParent();
    }
}

TEST_F(MovementPatterns, aChaseTurnsThreeDegreesAFrameTheSameWayUntilItLocksOn) {
    zoomTo(1);
    publishPlayer({-5000, -5000}, 100);
    // Speed 1 gives a step of at most 0.004 units, about 0.3 over the whole turn, so the bearing
    // to the player stays practically fixed while the chaser rotates.
    Ref<EnemyType3> chaser = EnemyType3::create(row(3, 0.5f, 1, 1, 10000));
    field->addChild(chaser);
    chaser->stopAllActions();
    chaser->setOpacity(255);
    chaser->setPosition(320, 450);
    chaser->setRotation(30);
    // The player straight below: facing it needs rotation −deg with deg = 90.
    publishPlayer({320, 0}, 10);
    float previous = chaser->getRotation();
    int frames = 0;
    while (!chaser->isLockedOn() && frames < 200) {
        chaser->originalMove();
        if (!chaser->isLockedOn()) {
            EXPECT_FLOAT_EQ(chaser->getRotation(), previous + 3);
        }
        previous = chaser->getRotation();
        ++frames;
    }
    ASSERT_TRUE(chaser->isLockedOn());
    const engine::Vec2 away = chaser->getPosition() - gm().playerPosition;
    // With the player below, away is about (0, 450), an angle of 90 degrees, so the facing
    // rotation is -90. Nothing is wrapped in this comparison: lock-on must store -90, not the
    // equivalent 270.
    EXPECT_NEAR(chaser->getRotation(), -std::atan2(away.y, away.x) * 180 / M_PI, 1e-3);
    // From 30 to 270 (−90 mod 360) by +3: 80 frames, give or take the lock-on window.
    EXPECT_NEAR(frames, 80, 2);
}

TEST_F(MovementPatterns, anEnemyEatenMidStepIsPulledInStraightAndShrinksEveryFrame) {
    for (int pattern : {1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "move pattern " << pattern);
        zoomTo(1);
        publishPlayer({-5000, -5000}, 100);
        Ref<Enemy> enemy = addEnemy(row(pattern, 0.5f, 1, 100, 0));
        int frames = 0;
        while (enemy->getActionByTag(Enemy::MoveActionTag) == nullptr && frames++ < 2000) {
            step();
        }
        step(14); // a hop is under way, a turn is still turning
        ASSERT_NE(enemy->getActionByTag(Enemy::MoveActionTag), nullptr);
        const engine::Vec2 start = enemy->getPosition();
        publishPlayer(start + engine::Vec2(200, 0), 100);
        enemy->eaten();
        // The move action has to go at once, since a hop or turn left running would add its own
        // shift or rotation to the pull.
        EXPECT_EQ(enemy->getActionByTag(Enemy::MoveActionTag), nullptr);
        for (int i = 1; i <= 10; ++i) {
            // Read afresh each time because the shrink is relative, 0.8 of the frame before. After
            // ten frames about 0.107 of the size is left and the enemy has covered 100 of the 200
            // units.
            const float scaleX = enemy->getScaleX(), scaleY = enemy->getScaleY();
            step();
            ASSERT_EQ(enemy->getAbsorbState(), Enemy::PulledIn);
            EXPECT_NEAR(enemy->getPositionX(), start.x + 10.0f * static_cast<float>(i), 1e-3) << i;
            EXPECT_NEAR(enemy->getPositionY(), start.y, 1e-3) << i;
            EXPECT_FLOAT_EQ(enemy->getScaleX(), scaleX * 0.8f) << i;
            EXPECT_FLOAT_EQ(enemy->getScaleY(), scaleY * 0.8f) << i;
            EXPECT_FLOAT_EQ(enemy->getRotation(), 0) << i;
        }
        enemy->removeFromParent();
    }
}

TEST_F(MovementPatterns, aHopperShrunkByTheSmallLightMidHopKeepsItsNewSize) {
    zoomTo(1);
    publishPlayer({-5000, -5000}, 100);
    Ref<Enemy> hopper = addEnemy(row(1, 0.4f));
    step(); // the hop begins with its turn
    ASSERT_FALSE(hopper->isReadyToMove());
    const engine::Vec2 start = hopper->getPosition();
    // Beside the enemy, outside its reach, with the small light on.
    publishPlayer(hopper->getPosition() + engine::Vec2(static_cast<float>(hopper->getEnemyRadius()) + 50, 0),
                  40);
    gm().setSmallLightRadius();
    gm().smallLightActive = true;
    hopper->checkSmallLight();
    gm().smallLightActive = false;
    ASSERT_TRUE(hopper->isShrunk());
    publishPlayer({-5000, -5000}, 100);
    // Turn, hop and squash take 36 frames; the wait after them at least 30.
    step(40);
    ASSERT_FALSE(hopper->isReadyToMove()) << "still the same hop, waiting";
    EXPECT_NEAR(hopper->getPosition().distance(start), 100, 1e-2) << "the hop went on";
    // The squash must end at the size now in force, half of 0.4. Going back to the size held at
    // take-off would give 0.4 and undo the shrink.
    EXPECT_FLOAT_EQ(hopper->getScaleX(), 0.2f);
    EXPECT_FLOAT_EQ(hopper->getScaleY(), 0.2f);
}

TEST_F(MovementPatterns, aChaseStartedDuringAWanderTurnTurnsByItselfAndOneTurnFollowsIt) {
    zoomTo(1);
    publishPlayer({-5000, -5000}, 100);
    Ref<EnemyType3> wanderer = EnemyType3::create(row(3, 0.5f, 1, 100, 300));
    field->addChild(wanderer);
    // The first step is a turn: a wait of at most 60 frames, then at least 60 frames of turning.
    step(70);
    ASSERT_FALSE(wanderer->isReadyToMove());
    ASSERT_EQ(wanderer->getOpacity(), 255);

    // The player 200 units off, where facing it takes 90° of the chase's turning.
    const float wanted = wanderer->getRotation() + 90;
    // Inverts the facing rule, by which rotation is minus the angle of the vector from player to
    // enemy. From rotation 0, wanted is 90 and deg is -90, so the player lands 200 units straight
    // above, inside the chase distance of 300.
    const float deg = -wanted * static_cast<float>(M_PI) / 180;
    publishPlayer(wanderer->getPosition() - engine::Vec2(std::cos(deg), std::sin(deg)) * 200, 10);
    step(); // the chase takes over
    ASSERT_TRUE(wanderer->isChasing());
    for (int i = 0; i < 5; ++i) {
        const float before = wanderer->getRotation();
        step();
        EXPECT_FLOAT_EQ(wanderer->getRotation(), before + 3) << i;
    }
    // Six chase frames at 3 degrees make 18 of the 90, so lock-on is still far off.
    EXPECT_FALSE(wanderer->isLockedOn());

    publishPlayer({-5000, -5000}, 100);
    step(); // the chase ends and a new wander turn begins
    ASSERT_FALSE(wanderer->isChasing());
    ASSERT_EQ(wanderer->getPhase(), EnemyType3::Choose);
    int frames = 0;
    while (wanderer->getPhase() == EnemyType3::Choose && frames++ < 300) {
        step();
    }
    ASSERT_EQ(wanderer->getPhase(), EnemyType3::Cruise);
    EXPECT_FLOAT_EQ(wanderer->getRotation(), -wanderer->getHeading()) << "cruising before its turn ended";
    // A second turn could start from a matching rotation and show only later, so 30 more frames
    // give it time to appear.
    step(30);
    EXPECT_FLOAT_EQ(wanderer->getRotation(), -wanderer->getHeading()) << "another turn goes on";
}

TEST_F(MovementPatterns, aWandererFrozenForAnInvinciblePlayerStopsTurningToo) {
    zoomTo(1);
    publishPlayer({-5000, -5000}, 100);
    Ref<EnemyType3> wanderer = EnemyType3::create(row(3, 0.5f, 1, 100, 300));
    field->addChild(wanderer);
    step(70); // turning
    ASSERT_FALSE(wanderer->isReadyToMove());
    gm().playerInvincible = true;
    // One frame lets the freeze take effect before the reference values are read; the 120 frames
    // after it must change neither.
    step();
    const float rotation = wanderer->getRotation();
    const engine::Vec2 position = wanderer->getPosition();
    step(120);
    EXPECT_FLOAT_EQ(wanderer->getRotation(), rotation);
    EXPECT_EQ(wanderer->getPosition(), position);
    gm().playerInvincible = false;
    step();
    EXPECT_NE(wanderer->getActionByTag(Enemy::MoveActionTag), nullptr) << "it wanders on";
}

// The second setup() is the respawn: the heading from the first must survive it, and the drifter
// must be ready to move.
TEST_F(MovementPatterns, aDrifterKeepsItsHeadingAcrossARespawn) {
    zoomTo(1);
    publishPlayer({-5000, -5000}, 100);
    Ref<EnemyType4> drifter = EnemyType4::create(row(4));
    field->addChild(drifter);
    const float heading = drifter->getHeading();
    drifter->setup();
    EXPECT_FLOAT_EQ(drifter->getHeading(), heading);
    EXPECT_TRUE(drifter->isReadyToMove());
}

} // namespace
