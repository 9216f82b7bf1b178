/*
 * Plays games through the real scene, frame by frame, and checks the rules tied to time: the
 * thirty-second clock, combo bonuses, the stage zoom, the big seconds label and the shake after a
 * bite. Tests start play, often clear the field, then write clock and combo values straight into
 * gm() and step until something happens. A combo's count and score become a pending bonus, which
 * reaches Common::BreakBlockCount when its text ends, and game over has to wait for that. The game
 * manager, the Common counters and drawingOptions() are shared state, so tests that replay a game
 * in a loop reset what they touch first.
 */
#include "PlaySceneFixture.h"
#include "core/GameEvents.h"
#include "creatures/Enemy.h"
#include "engine/base/Random.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/text/Label.h"
#include "play/DrawingOptions.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class GameFlow : public play_testing::PlaySceneFixture {
protected:
    /// Takes every enemy off the field, so that nothing is eaten behind the test's back.
    void clearField() {
        // The copied list holds a Ref to each child, so removing a child inside the loop neither
        // upsets the iteration nor frees a node still in use.
        std::vector<engine::Ref<engine::Node>> children = layer()->getObjectLayer()->getChildren();
        for (const engine::Ref<engine::Node>& child : children) {
            if (child->getName() == Common::EnemyName) {
                child->removeFromParent();
            }
        }
    }
    /// A combo of `count` swallows worth `score` in all, as the enemies' eaten hook leaves it.
    void comboOf(int count, double score) {
        // Both values go in before updateComboCount, so that the display follows the new count:
        // after comboOf(2, 20) the combo label reads 2.
        gm().comboCount = count;
        gm().comboScore = score;
        layer()->updateComboCount();
    }
    // Bonus texts are children of the layer itself, while the enemies sit in its object layer. A
    // finished text is gone from the list, so 0 also means that none is still running.
    int bonusTexts() const {
        int n = 0;
        for (const engine::Ref<engine::Node>& child : layer()->getChildren()) {
            n += child->getName() == MainGameLayer::ComboBonusName ? 1 : 0;
        }
        return n;
    }
};

TEST_F(GameFlow, AGameLastsThirtySecondsAndEndsOnce) {
    startPlaying();
    drag({320, 300}, {400, 420}, 20, true);
    // The limit of 40 s lies well past the expected end, so a clock that runs late shows up as a
    // wrong count and not merely as a timeout.
    const int frames = stepUntil([&] { return gameOvers > 0; }, 40 * 60);
    // Counting starts after the drag, so 22 frames are added back for the play before it: about
    // 1778 + 22 makes the 1800 frames of 30 s at 60 a second.
    EXPECT_NEAR(frames + 22, 30 * 60, 3);
    EXPECT_FALSE(gm().playing);
    EXPECT_TRUE(layer()->isGameOverStarted());
    EXPECT_EQ(UDManager::getDataInt(UDManager::TotalGamePlayCountKey, 0), 2);
    // Neither five more seconds nor the release of the finger may call the game-over callback
    // again.
    step(5 * 60);
    touch(engine::TouchPhase::Ended, {400, 420}, touchId);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(layer()->getOpacity(), 0) << "the field has faded out";
    for (const engine::Ref<engine::Node>& child : layer()->getObjectLayer()->getChildren()) {
        if (child->getName() == Common::EnemyName) {
            // Enemies still on the field at the end are shrunk to nothing but may stay in the
            // tree, hence a check of their scale and not of their number.
            EXPECT_EQ(child->getScale(), 0);
        }
    }
}

TEST_F(GameFlow, TimeUpDuringAComboShowsTheBonusFirstAndBanksItBeforeGameOver) {
    struct Case {
        int combo;
        bool bonus;
    };
    // Two is the smallest combo that earns a bonus; 0 and 1 must go straight to game over.
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
        SCOPED_TRACE(c.combo);
        // The cases share one scene, and a count left from the case before would satisfy the wait
        // for game over at once.
        gameOvers = 0;
        gm().resetGameParameter();
        Common::BreakBlockCount = 0;
        startPlaying();
        clearField();
        // 0.1 s is about 6 frames, fewer than the 30 quiet frames that end a combo by themselves,
        // so it is the clock that ends this one.
        gm().remainingTime = 0.1f;
        comboOf(c.combo, 1000);
        // Worked out while the combo still stands, because ending it sets the count back to 0.
        const double expectedBonus = c.bonus ? gm().calculateGetComboScore() : 0;
        double bankedAtGameOver = -1;
        // This replaces the callback that was there, so it has to count the game over itself. It
        // notes the bank at the moment of the call, so that a bonus added afterwards would show as
        // missing.
        gameScene->gameOverLayerCallback = [&](MainGameScene&) {
            ++gameOvers;
            bankedAtGameOver = Common::BreakBlockCount;
        };
        const double before = Common::BreakBlockCount;
        const int upFrame = stepUntil([&] { return gm().remainingTime <= 0; });
        ASSERT_GE(upFrame, 0);
        // The cases part on the frame after the clock runs out: a combo of 2 puts up its text and
        // holds the game over back, a combo of 1 ends the game.
        step();
        EXPECT_EQ(bonusTexts(), c.bonus ? 1 : 0);
        EXPECT_EQ(gameOvers, c.bonus ? 0 : 1);
        const int more = stepUntil([&] { return gameOvers > 0; }, 120);
        // 0.5 s of text is 30 frames, one of which the step above has used, leaving 29. Without a
        // bonus the game is already over, and stepUntil returns 0.
        EXPECT_NEAR(more, c.bonus ? 29 : 0, 2) << "the text runs 0.2 s in and 0.3 s on its way";
        EXPECT_DOUBLE_EQ(bankedAtGameOver, before + expectedBonus);
        step(60);
        EXPECT_EQ(gameOvers, 1);
    }
}

TEST_F(GameFlow, TheListenerHearsTheStartEachClearedStageAndTheTimeUpOnce) {
    // Listens from construction to destruction, so it must exist before startPlaying to hear the
    // start, and no pointer to it stays registered after the test.
    struct Heard : GameEvents {
        Heard() { listen(this); }
        ~Heard() override { stopListening(this); }
        std::vector<std::string> events;
        void onGameStarted() override { events.push_back("started"); }
        void onStageCleared() override { events.push_back("stage"); }
        void onTimeUp() override { events.push_back("time up"); }
        void onBanked(double) override { events.push_back("banked"); }
        void onResultScreenShown() override { events.push_back("result"); }
    } heard;
    startPlaying();
    clearField();
    gm().changetStage();
    gm().changetStage();
    gm().remainingTime = 0.05f;
    const int frames = stepUntil([&] { return gameOvers > 0; }, 120);
    // A second start or a repeated time up caused by this tap would lengthen the list, which is
    // compared whole.
    tap({320, 300});
    step(30);
    ASSERT_GE(frames, 0);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"started", "stage", "stage", "time up"}));
}

TEST_F(GameFlow, ATouchOnTheFieldAfterTimeUpStartsNoSecondGame) {
    // A finger that lands while the last bonus is still on its way, or once the game is over, would
    // otherwise start play again under the result: no clock, no end, the score climbing for ever.
    startPlaying();
    clearField();
    comboOf(3, 100);
    gm().remainingTime = 0.05f;
    ASSERT_GE(stepUntil([&] { return gm().remainingTime <= 0; }), 0);
    step();
    ASSERT_EQ(gameOvers, 0) << "the bonus text is still running";
    // A second game would put new enemies on the cleared field, so a count of 0 backs up the check
    // on the playing flag.
    const auto enemies = [&] {
        int n = 0;
        for (const engine::Ref<engine::Node>& child : layer()->getObjectLayer()->getChildren()) {
            n += child->getName() == Common::EnemyName ? 1 : 0;
        }
        return n;
    };
    tap({320, 300});
    EXPECT_FALSE(gm().playing);
    EXPECT_EQ(enemies(), 0);
    ASSERT_GE(stepUntil([&] { return gameOvers > 0; }, 120), 0);
    tap({320, 300});
    EXPECT_FALSE(gm().playing);
    EXPECT_EQ(enemies(), 0);
    step(60);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(gm().playing);
}

TEST_F(GameFlow, ASecondComboEndingWhileTheFirstBonusRunsAddsBothBonuses) {
    startPlaying();
    clearField();
    comboOf(2, 100);
    const double first = gm().calculateGetComboScore();
    ASSERT_TRUE(layer()->stopComboCount());
    // 10 frames are a third of the half second a bonus text runs, so the first is still on its way
    // when the second combo ends.
    step(10);
    comboOf(3, 400);
    const double second = gm().calculateGetComboScore();
    ASSERT_TRUE(layer()->stopComboCount());
    EXPECT_DOUBLE_EQ(layer()->getPendingComboScore(), first + second);
    // Read after both combos have ended: the pending bonuses are not yet in the bank, and both
    // must arrive within the next 60 frames.
    const double before = Common::BreakBlockCount;
    step(60);
    EXPECT_DOUBLE_EQ(Common::BreakBlockCount, before + first + second);
    EXPECT_EQ(bonusTexts(), 0);
    EXPECT_EQ(layer()->getComboState(), 0);
}

TEST_F(GameFlow, TimeUpWaitsForABonusTextStillRunningFromAnEarlierCombo) {
    startPlaying();
    clearField();
    comboOf(4, 100);
    const double bonus = gm().calculateGetComboScore();
    // The combo is ended by hand before the time is up, so only its running text can hold the game
    // over back.
    ASSERT_TRUE(layer()->stopComboCount());
    gm().remainingTime = 0.05f;
    double bankedAtGameOver = -1;
    gameScene->gameOverLayerCallback = [&](MainGameScene&) {
        ++gameOvers;
        bankedAtGameOver = Common::BreakBlockCount;
    };
    const double before = Common::BreakBlockCount;
    // 0.05 s is 3 frames, so 5 steps take the clock past zero while the text still has about 25 of
    // its 30 frames to go.
    step(5);
    EXPECT_LE(gm().remainingTime, 0);
    EXPECT_EQ(gameOvers, 0);
    ASSERT_GE(stepUntil([&] { return gameOvers > 0; }, 60), 0);
    EXPECT_DOUBLE_EQ(bankedAtGameOver, before + bonus);
}

TEST_F(GameFlow, ACountOfOneNeverTimesOutAndTwoEndAfterThirtyQuietFrames) {
    startPlaying();
    clearField();
    comboOf(1, 10);
    step(200);
    EXPECT_EQ(gm().comboCount, 1);
    EXPECT_FALSE(layer()->getComboNode()->isVisible());
    comboOf(2, 20);
    EXPECT_TRUE(layer()->getComboNode()->isVisible());
    EXPECT_EQ(layer()->getComboNumberLabel()->getString(), "2");
    // The limit is exact: after 29 quiet frames the combo still stands, and the 30th ends it and
    // puts up its bonus text.
    step(29);
    EXPECT_EQ(gm().comboCount, 2);
    step(1);
    EXPECT_EQ(gm().comboCount, 0);
    EXPECT_FALSE(layer()->getComboNode()->isVisible());
    EXPECT_EQ(bonusTexts(), 1);
}

TEST_F(GameFlow, TheComboClockStandsStillDuringTheStageZoom) {
    startPlaying();
    clearField();
    comboOf(2, 20);
    step(5);
    EXPECT_EQ(layer()->getComboFrames(), 5);
    gm().advanceNextStage();
    step(13); // the 0.2 s before the change
    ASSERT_TRUE(gm().stageChanging);
    // The combo clock runs on until the zoom starts, so it stands above 5 here but must still be
    // short of 30, or the combo would have ended before the test's real question.
    const int atZoom = layer()->getComboFrames();
    EXPECT_LT(atZoom, 30);
    // 40 frames would end the combo if its clock ran during the zoom.
    step(40);
    EXPECT_TRUE(gm().stageChanging);
    EXPECT_EQ(layer()->getComboFrames(), atZoom);
    EXPECT_EQ(gm().comboCount, 2);
    ASSERT_GE(stepUntil([&] { return !gm().stageChanging; }, 30), 0);
    // After the zoom the clock goes on from where it stood: from 17, say, at least 30 - 17 - 2 =
    // 11 frames must pass before the combo ends.
    ASSERT_GE(stepUntil([&] { return gm().comboCount == 0; }, 40), 30 - atZoom - 2);
}

TEST_F(GameFlow, TheBigSecondsLabelAppearsAtElevenPointThreeAndCountsDown) {
    struct Case {
        float remaining;
        bool shown;
        const char* text;
    };
    // The limit itself is excluded: 11.29 shows the label, 11.3 does not. The text drops the
    // fraction, so 0.5 reads 0. The second case follows one that showed a label, so starting again
    // must also have removed the old one.
    for (const Case& c : {Case{11.29f, true, "11"}, Case{11.31f, false, ""}, Case{11.3f, false, ""},
                          Case{0.5f, true, "0"}, Case{7.0f, true, "7"}}) {
        SCOPED_TRACE(c.remaining);
        gm().resetGameParameter();
        startPlaying();
        gm().remainingTime = c.remaining;
        // A single direct update keeps the clock next to the value just set, which stepping on
        // would run down.
        layer()->update(1.0f / 60);
        ASSERT_EQ(layer()->getLessTimeLabel() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(layer()->getLessTimeLabel()->getString(), c.text);
            EXPECT_FLOAT_EQ(layer()->getLessTimeLabel()->getScale(), 1.0f);
        }
    }
}

TEST_F(GameFlow, TheBigSecondsLabelFadesInFasterInTheLastSevenSeconds) {
    struct Case {
        float remaining;
        int framesToFull;
    };
    // Seven belongs to the fast range: at 7.0 the label is full after one second, at 7.01 only
    // after two.
    for (const Case& c : {Case{7.0f, 60}, Case{7.01f, 120}}) {
        SCOPED_TRACE(c.remaining);
        gm().resetGameParameter();
        startPlaying();
        gm().remainingTime = c.remaining;
        layer()->dispLessTimeLabel();
        const int frames = stepUntil([&] { return layer()->getLessTimeLabel()->getOpacity() == 255; }, 200);
        EXPECT_NEAR(frames, c.framesToFull, 2);
    }
}

TEST_F(GameFlow, ABiteShakesTheFieldOnceAndLeavesItWhereItWas) {
    startPlaying();
    clearField();
    const engine::Vec2 home = layer()->getPosition();
    layer()->imposePenalty();
    EXPECT_TRUE(layer()->isPenaltyShaking());
    step(2);
    layer()->imposePenalty(); // during the shake: only the sound
    float highest = 0;
    // The condition runs once a frame, so it also samples how high the field gets while waiting
    // for the shake to end.
    const int frames = stepUntil(
        [&] {
            highest = std::max(highest, layer()->getPositionY() - home.y);
            return !layer()->isPenaltyShaking();
        },
        60);
    EXPECT_NEAR(frames + 2, 10, 2) << "8 moves of 0.02 s";
    EXPECT_GT(highest, 10);
    EXPECT_EQ(layer()->getPosition(), home);

    gm().playerInvincible = true;
    layer()->imposePenalty();
    EXPECT_FALSE(layer()->isPenaltyShaking());
}

// Reduced motion changes what is drawn only: a seeded game drawn every frame, bitten twice and zoomed to
// the next stage, runs frame for frame as without it, while the shake is drawn only without it and the
// zoom is drawn at most at half its speed, never ahead of the field's scale and ending with it.
TEST_F(GameFlow, ReducedMotionLeavesEveryFrameOfASeededGameAsItIsAndDrawsNoShakeAndAGentleZoom) {
    std::unique_ptr<engine::HeadlessDriver> driver = engine::HeadlessDriver::create(640, 1136);
    ASSERT_TRUE(driver);
    std::vector<std::vector<double>> frames[3];
    // The stage change raises the run's best stages, which set the next intro's zoom.
    const int maxStage = Common::MaxStage;
    const int arrivedMaxStage = Common::ArrivedMaxStage;
    // The first game after the fixture's start plays otherwise than those after it, on state the fixture
    // leaves as a game left it: runs 1 (off) and 2 (on) are compared.
    for (const int run : {0, 1, 2}) {
        const bool reduced = run == 2;
        SCOPED_TRACE(reduced);
        drawingOptions().reducedMotion = reduced;
        Common::MaxStage = maxStage;
        Common::ArrivedMaxStage = arrivedMaxStage;
        Common::BreakBlockCount = 0;
        gm().resetGameParameter();
        gm().playing = false; // a game left running would play through the next intro
        // Seeded last before the start, so that the random numbers drawn from here on are the same
        // in each run.
        engine::Random::shared().seed(7);
        startPlaying();
        // With a renderer set, each step draws too; the drawn transform and scale read below are
        // what reduced motion alters.
        controller().setRenderer(&driver->getRenderer());
        const float home = layer()->getPositionY();
        float drawnHighest = 0;
        float fastestZoom = 0;
        float fastestDrawnZoom = 0;
        float lastScale = layer()->getObjectLayer()->getScale();
        float lastDrawn = lastScale;
        for (int f = 0; f < 240; ++f) {
            if (f == 20 || f == 150) {
                layer()->imposePenalty();
            }
            if (f == 60) {
                layer()->chanegeStage();
            }
            // The finger sweeps from x = 320 to 369 and jumps back every 50 frames, the same path
            // in each run.
            touch(engine::TouchPhase::Moved, {320.0f + static_cast<float>(f % 50), 300}, touchId);
            step();
            // The sum of the positions stands for all enemies in two numbers, whatever their
            // order; the count goes into the row as well.
            engine::Vec2 enemies;
            for (const engine::Ref<engine::Node>& child : layer()->getObjectLayer()->getChildren()) {
                if (child->getName() == Common::EnemyName) {
                    enemies = enemies + child->getPosition();
                }
            }
            // These are the field's own values, not the drawn ones, and they are compared exactly,
            // so even a rounding difference between the runs fails.
            frames[run].push_back(
                {layer()->getPositionX(), layer()->getPositionY(), layer()->getObjectLayer()->getScale(),
                 layer()->isPenaltyShaking() ? 1.0 : 0.0, gm().stageChanging ? 1.0 : 0.0,
                 Common::BreakBlockCount, gm().playerPosition.x, gm().playerPosition.y, gm().playerRadius,
                 gm().remainingTime, gm().playerWorldPosition.x, gm().playerWorldPosition.y, enemies.x,
                 enemies.y, static_cast<double>(layer()->countEnemies())});
            drawnHighest = std::max(drawnHighest, layer()->getDrawnNodeToParentTransform().ty - home);
            const float scale = layer()->getObjectLayer()->getScale();
            const float drawn = layer()->getObjectLayer()->getDrawnScale();
            EXPECT_GE(drawn, scale) << "frame " << f << ": the drawn zoom never leads the field's";
            // The field's scale falls during the zoom, so the speed is the drop from one frame to
            // the next: from 0.50 to 0.48 gives 0.02.
            fastestZoom = std::max(fastestZoom, lastScale - scale);
            fastestDrawnZoom = std::max(fastestDrawnZoom, lastDrawn - drawn);
            lastScale = scale;
            lastDrawn = drawn;
        }
        // By the last frame the drawn zoom must have caught up with the field.
        EXPECT_EQ(lastDrawn, lastScale);
        EXPECT_GT(fastestZoom, 0);
        if (reduced) {
            // If the field's scale drops by at most 0.02 in a frame, the drawn one may drop by at
            // most 0.011.
            EXPECT_LE(fastestDrawnZoom, fastestZoom * 0.55f);
        } else {
            EXPECT_EQ(fastestDrawnZoom, fastestZoom);
        }
        // The driver lives only as long as this test, so the controller must not keep its
        // renderer. It also lets the next run start undrawn like the first.
        controller().setRenderer(nullptr);
        EXPECT_EQ(drawnHighest > 10, !reduced);
    }
    drawingOptions() = {};
    ASSERT_EQ(frames[1].size(), frames[2].size());
    for (std::size_t f = 0; f < frames[1].size(); ++f) {
        // Stops at the first frame that differs, since later ones would mostly repeat the same
        // divergence.
        ASSERT_EQ(frames[1][f], frames[2][f]) << "frame " << f;
    }
}

} // namespace
