/*
 * Pins the rules that carry the game from one stage to the next: how many stages are skipped,
 * which release ratio applies, what score it demands and how eaten enemies add up to that score.
 * The tests write their inputs straight into the game manager's public fields, the stored best
 * stage and the shared ratio table, run a calculation and read back the fields it leaves behind.
 * Data flows from levels and stage to a ratio, from the ratio to a release score, and from
 * enemyDeadCountUp to the stage score that is compared with it. A cleared stage is announced
 * through the event dispatcher.
 */
#include "GameFixture.h"

#include <vector>

namespace {

using game_testing::GameFixture;

class StageRules : public GameFixture {
protected:
    /// Sixteen distinct entries: entry i is 100 + i.
    static void fillRatioTable(std::size_t entries = 16) {
        // The table is global, so it is emptied first; otherwise a second call would append and
        // entry 0 would keep its old value.
        Common::StageReleaseRatioTable.clear();
        for (std::size_t i = 0; i < entries; ++i) {
            Common::StageReleaseRatioTable.push_back(100.0 + static_cast<double>(i));
        }
    }
    // Sets just the fields the booking rules are tested on. The default design 5 scores at face
    // value: 60 and 40 add up to exactly 100 in the clearing test.
    static Structs::EnemyPackage row(int stage, double score, int design = 5) {
        Structs::EnemyPackage r;
        r.stage_number = stage;
        r.design_pattern = design;
        r.score = score;
        return r;
    }
    // The listener writes through a pointer to the fixture's member, so tests read
    // changeStageEvents itself. The returned number is a copy taken at registration, before later
    // events.
    int listenChangeStage() {
        int* count = &changeStageEvents;
        controller().getEventDispatcher().addCustomEventListener("changeStage",
                                                                 [count](engine::EventCustom*) { ++*count; });
        return changeStageEvents;
    }
    int changeStageEvents = 0;
};

TEST_F(StageRules, SkipCountFollowsTheBestAbsoluteStage) {
    struct Case {
        int maxArriveStage;
        int skipCount;
    };
    // The values sit on both sides of the steps: the first skip comes at best stage 32 and another
    // follows every 15 stages, so 46 still gives 1 and 47 gives 2. Each skip stands for 15 stages,
    // so a best stage of 47 skips 30.
    for (const Case& c :
         {Case{0, 0}, Case{31, 0}, Case{32, 1}, Case{46, 1}, Case{47, 2}, Case{61, 2}, Case{62, 3}}) {
        SCOPED_TRACE(c.maxArriveStage);
        UDManager::setDataInt(UDManager::MaxArriveStage, c.maxArriveStage);
        gm().calculateSkipCount();
        EXPECT_EQ(gm().skipCount, c.skipCount);
        EXPECT_EQ(GameManager::getSumSkipStageCount(), 15 * c.skipCount);
    }
}

TEST_F(StageRules, ReleaseRatioLooksUpHowFarTheLevelsLeadTheStage) {
    fillRatioTable();
    struct Case {
        std::vector<int> levels;
        int stage;
        int maxArriveStage;
        float ratio;
    };
    // The expected index is 15 minus the lead, held between 0 and 15. The average is cut to a
    // whole number: 20, 20, 20, 21 gives 20.25, used as 20, so at stage 19 the lead is 1 and entry
    // 14 holds 114.
    for (const Case& c : {
             Case{{1, 1, 1, 1}, 1, 0, 90},        // body size level 1: always 90
             Case{{1, 80, 80, 80}, 1, 0, 90},     // whatever the others
             Case{{20, 20, 20, 21}, 1, 0, 100},   // avg 20, lead 19 → entry 0
             Case{{20, 20, 20, 21}, 6, 0, 101},   // lead 14 → entry 1
             Case{{20, 20, 20, 21}, 5, 0, 100},   // lead 15 → entry 0
             Case{{20, 20, 20, 21}, 19, 0, 114},  // lead 1 → entry 14
             Case{{20, 20, 20, 21}, 20, 0, 115},  // lead 0 → entry 15
             Case{{20, 20, 20, 21}, 40, 0, 115},  // behind → entry 15
             Case{{20, 20, 20, 21}, 1, 32, 111},  // one skip: lead 20 − 1 − 15 = 4 → entry 11
             Case{{40, 40, 40, 40}, 1, 32, 100},  // lead 40 − 1 − 15 = 24 → entry 0
             Case{{40, 40, 40, 40}, 18, 32, 108}, // lead 40 − 18 − 15 = 7 → entry 8
         }) {
        SCOPED_TRACE(testing::Message()
                     << "levels " << c.levels[0] << " stage " << c.stage << " best " << c.maxArriveStage);
        setLevels(c.levels[0], c.levels[1], c.levels[2], c.levels[3]);
        UDManager::setDataInt(UDManager::MaxArriveStage, c.maxArriveStage);
        // Refreshed after the best stage is written, because skipped stages are taken off the
        // lead. A count left from the previous row would shift the index by 15.
        gm().calculateSkipCount();
        gm().stageNumber = c.stage;
        EXPECT_EQ(gm().calculateStageReleaseRatio(), c.ratio);
        EXPECT_EQ(gm().stageReleaseRatio, c.ratio);
    }
}

TEST_F(StageRules, AShortRatioTableUsesItsLastEntryAndAnEmptyOneTwenty) {
    setLevels(20, 20, 20, 21);
    gm().stageNumber = 20; // entry 15 wanted
    // The four entries hold 100 to 103, so the wanted index 15 is cut back to 3.
    fillRatioTable(4);
    EXPECT_EQ(gm().calculateStageReleaseRatio(), 103);
    gm().stageNumber = 1; // entry 0 is there
    EXPECT_EQ(gm().calculateStageReleaseRatio(), 100);
    Common::StageReleaseRatioTable.clear();
    EXPECT_EQ(gm().calculateStageReleaseRatio(), 20);
    // Body size level 1 takes precedence over the table, so the result is 90 and not the 20 that
    // an empty table gives.
    setLevels(1, 20, 20, 20);
    EXPECT_EQ(gm().calculateStageReleaseRatio(), 90);
}

TEST_F(StageRules, ReleaseScoreIsTheRatioOfTheTotal) {
    // The ratio is a percentage: 1000 × 25 / 100 = 250.
    gm().stageReleaseRatio = 25;
    EXPECT_EQ(gm().calculateStageReleaseScore(1000), 250);
    EXPECT_EQ(gm().stageReleaseScore, 250);
}

TEST_F(StageRules, AStageClearsOnlyWhenItsScoreExceedsTheReleaseScore) {
    listenChangeStage();
    gm().stageReleaseScore = 100;
    gm().enemyDeadCountUp(row(1, 60));
    gm().enemyDeadCountUp(row(1, 40)); // exactly equal: not yet
    EXPECT_EQ(gm().stageNumber, 1);
    EXPECT_EQ(gm().stageScore, 100);
    EXPECT_EQ(changeStageEvents, 0);

    // The comparison is strict, so half a point over 100 is what clears the stage. The new stage
    // starts from 0; the surplus of 0.5 is not carried over.
    gm().enemyDeadCountUp(row(1, 0.5));
    EXPECT_EQ(gm().stageNumber, 2);
    EXPECT_EQ(gm().stageInLoop, 2);
    EXPECT_EQ(gm().stageScore, 0);
    EXPECT_EQ(gm().enemyMovableRect, engine::Rect(-320, -450, 1280, 1800));
    EXPECT_EQ(changeStageEvents, 1);
}

TEST_F(StageRules, TheChangeStageListenerRunsInsideTheCall) {
    int stageSeen = 0;
    controller().getEventDispatcher().addCustomEventListener(Common::ChangeStageEventKey,
                                                             [&](engine::EventCustom* e) {
                                                                 EXPECT_EQ(e->getUserData(), nullptr);
                                                                 stageSeen = gm().stageNumber;
                                                             });
    // The event is dispatched synchronously and after the stage number has gone up, which is why
    // the listener has already seen 2 when the call returns.
    gm().advanceNextStage();
    EXPECT_EQ(stageSeen, 2);
}

TEST_F(StageRules, BookingAnEnemyScoresCountsAndNotesItsKind) {
    // A target this high keeps the stage from clearing, which would set stageScore back to 0
    // before it is checked.
    gm().stageReleaseScore = 1e9;
    // Starting from 5 shows that points are added to the running total: 5 + 20 + 30 + 2 = 57,
    // while the combo and stage scores begin at 0 and reach 52.
    Common::BreakBlockCount = 5;
    gm().enemyDeadCountUp(row(1, 2, 31)); // × 10
    gm().enemyDeadCountUp(row(1, 2, 32)); // × 15
    gm().enemyDeadCountUp(row(1, 2, 7));
    EXPECT_EQ(Common::BreakBlockCount, 5 + 20 + 30 + 2);
    EXPECT_EQ(gm().gameEatCount, 3);
    EXPECT_EQ(gm().comboCount, 3);
    EXPECT_EQ(gm().comboScore, 52);
    EXPECT_EQ(gm().stageScore, 52);
    EXPECT_EQ(gm().ateCounts.at(31), 1);
    EXPECT_EQ(gm().ateCounts.at(7), 1);
    EXPECT_EQ(gm().discoveryStatuses.at(32), Enums::NewDiscovery);
}

TEST_F(StageRules, LeftoversOfAnEarlierStageScoreButDoNotFillTheStage) {
    listenChangeStage();
    gm().stageNumber = 3;
    gm().stageReleaseScore = 10;
    // The 50 points would exceed the target of 10, so the unchanged stage proves that a row from
    // stage 2 is left out of stage 3's score.
    gm().enemyDeadCountUp(row(2, 50));
    EXPECT_EQ(Common::BreakBlockCount, 50);
    EXPECT_EQ(gm().comboScore, 50);
    EXPECT_EQ(gm().stageScore, 0);
    EXPECT_EQ(gm().stageNumber, 3);
    EXPECT_EQ(changeStageEvents, 0);
}

TEST_F(StageRules, TheLoopNumberFoldsIntoOneToFifteen) {
    std::vector<int> loops;
    // The first call moves from stage 1 to 2, so loops[i] belongs to stage i + 2. The fold is
    // (stage − 1) % 15 + 1, which turns 16 into 1 and 30 into 15 and avoids 0.
    for (int i = 0; i < 31; ++i) {
        gm().changetStage();
        loops.push_back(gm().stageInLoop);
    }
    EXPECT_EQ(gm().stageNumber, 32);
    EXPECT_EQ(loops[12], 14); // stage 14
    EXPECT_EQ(loops[13], 15); // stage 15
    EXPECT_EQ(loops[14], 1);  // stage 16
    EXPECT_EQ(loops[28], 15); // stage 30
    EXPECT_EQ(loops[30], 2);  // stage 32
}

TEST_F(StageRules, ComboBonusGrowsInBands) {
    struct Case {
        int count;
        double factor;
    };
    // The band edges are not symmetrical: 50 and 100 still belong to the lower band, but 200
    // already belongs to the higher one.
    for (const Case& c : {Case{2, 1.05}, Case{50, 1.05}, Case{51, 1.10}, Case{100, 1.10}, Case{101, 1.15},
                          Case{199, 1.15}, Case{200, 1.20}, Case{300, 1.25}}) {
        SCOPED_TRACE(c.count);
        gm().comboCount = c.count;
        gm().comboScore = 1000;
        // The factor goes through float because the game multiplies by a float. 1.05f is slightly
        // below 1.05, so a plain double product would miss by more than EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(gm().calculateGetComboScore(),
                         1000 * static_cast<double>(static_cast<float>(c.factor)));
        EXPECT_EQ(gm().comboCount, c.count); // nothing is reset here
    }
}

TEST_F(StageRules, AComboWorthLessThanOneStillPaysOne) {
    // A combo of 3 has the factor 1.05, so 0.5 would pay 0.525; the result is raised to 1.
    // Clearing the combo is a separate call.
    gm().comboCount = 3;
    gm().comboScore = 0.5;
    EXPECT_EQ(gm().calculateGetComboScore(), 1.0);
    gm().resetComboCount();
    EXPECT_EQ(gm().comboCount, 0);
    EXPECT_EQ(gm().comboScore, 0);
}

} // namespace
