/*
 * Checks what happens to the field when a stage is cleared: which enemies and background pictures
 * come, how the zoom runs and who listens for the event. Two ways lead there:
 * gm().advanceNextStage() goes through the event and its 0.2 s delay, while
 * layer()->chanegeStage() makes the change at once, which lets a test run through many stages
 * without waiting. A change halves the target scale, and gm().stageChanging stays set until the
 * last zoom has ended.
 */
#include "PlaySceneFixture.h"
#include "creatures/Enemy.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/ui/ImageView.h"

#include <map>
#include <set>
#include <vector>

namespace {

class StageChange : public play_testing::PlaySceneFixture {
protected:
    /// The field's enemies as (kind, stage) pairs.
    std::multiset<std::pair<int, int>> enemies() const {
        // A multiset keeps equal enemies apart, so comparing it whole also checks how many there
        // are.
        std::multiset<std::pair<int, int>> found;
        for (const engine::Ref<engine::Node>& child : layer()->getObjectLayer()->getChildren()) {
            if (auto* enemy = dynamic_cast<Enemy*>(child.get())) {
                found.insert({enemy->getRow().design_pattern, enemy->getRow().stage_number});
            }
        }
        return found;
    }
    /// One drifting enemy per stage key, of kind ((key − 1) mod 35) + 1, and for key 1 also a row
    /// without enemies and one of movement type 5.
    void tableOfOneEnemyPerKey() {
        // The rows of the game's own table go first, so an enemy can only stem from a row made
        // here. Call this before startPlaying(), after which the first stage's enemies are already
        // in the field.
        gm().enemyPackages.clear();
        for (int key = 1; key <= 30; ++key) {
            Structs::EnemyPackage row;
            row.stage_number = key;
            row.move_pattern = 4;
            // Kind equals key, so an enemy's kind tells which row made it.
            row.design_pattern = key;
            row.enemy_Appear = 1;
            row.enemy_size_min = 0.1f;
            row.enemy_size_max = 0.2f;
            row.speed = 10;
            gm().enemyPackages.insert({key, row});
        }
        Structs::EnemyPackage none = gm().enemyPackages.find(1)->second;
        none.enemy_Appear = 0;
        // A kind unlike that of the other row for key 1: were the zero ignored, a (7, 1) pair
        // would turn up.
        none.design_pattern = 7;
        gm().enemyPackages.insert({1, none});
    }
    std::vector<int> pictureZOrders() const {
        std::vector<int> zs;
        for (const engine::Ref<engine::Node>& child : layer()->getObjectLayer()->getChildren()) {
            if (child->getName().rfind("BG", 0) == 0) {
                zs.push_back(child->getLocalZOrder());
            }
        }
        return zs;
    }
    engine::ImageView* picture(int index) const {
        return dynamic_cast<engine::ImageView*>(
            layer()->getObjectLayer()->getChildByName("BG" + std::to_string(index)));
    }
};

TEST_F(StageChange, EnemiesComeFromTheStageKeyWhichWrapsEveryThirtyStagesButKeepTheirStage) {
    tableOfOneEnemyPerKey();
    startPlaying();
    EXPECT_EQ(enemies(), (std::multiset<std::pair<int, int>>{{1, 1}})) << "a row of 0 enemies makes none";
    struct Case {
        int stageCount;
        int kind;
        int stage;
    };
    // After s changes the key is s mod 30 + 1 and the stage s + 1: 29 changes give key 30 and
    // stage 30, 30 changes give key 1 again but stage 31.
    std::map<int, Case> expected = {
        {28, {28, 29, 29}}, {29, {29, 30, 30}}, {30, {30, 1, 31}}, {31, {31, 2, 32}}};
    for (int s = 1; s <= 31; ++s) {
        layer()->chanegeStage();
        step();
        auto found = expected.find(s);
        if (found == expected.end()) {
            continue;
        }
        SCOPED_TRACE(s);
        EXPECT_EQ(enemies().count({found->second.kind, found->second.stage}), 1u);
    }
}

TEST_F(StageChange, TheStageZoomsOutToHalfScaleOverPointEightSecondsAfterAPointTwoSecondDelay) {
    startPlaying();
    std::vector<std::pair<int, float>> progress;
    layer()->advanceProgressBarCallback = [&](int count, float seconds) {
        progress.push_back({count, seconds});
    };
    const int enemiesBefore = layer()->countEnemies();
    gm().advanceNextStage();
    EXPECT_EQ(gm().stageNumber, 2);
    // The delay is 12 frames: 11 show nothing and 13 show the change. The zoom's 48 frames then
    // end at about frame 60, so it still runs at 59 and is over at 61.
    step(11);
    EXPECT_EQ(layer()->getStageCount(), 0);
    EXPECT_FLOAT_EQ(layer()->getObjectLayer()->getScale(), 1.0f);
    step(2);
    EXPECT_EQ(layer()->getStageCount(), 1);
    EXPECT_TRUE(gm().stageChanging);
    EXPECT_FLOAT_EQ(layer()->getTargetScale(), 0.5f);
    EXPECT_GT(layer()->countEnemies(), enemiesBefore);
    EXPECT_EQ(progress, (std::vector<std::pair<int, float>>{{1, 0.8f}}));
    step(46);
    EXPECT_GT(layer()->getObjectLayer()->getScale(), 0.5f);
    EXPECT_TRUE(gm().stageChanging);
    step(2);
    EXPECT_FLOAT_EQ(layer()->getObjectLayer()->getScale(), 0.5f);
    EXPECT_FALSE(gm().stageChanging);
    EXPECT_EQ(Common::MaxStage, 1);
    EXPECT_EQ(Common::ArrivedMaxStage, 2);
}

TEST_F(StageChange, TheRunsBestStageNeverFallsInALaterGame) {
    // An earlier game of this run reached stage 6 in five changes.
    Common::ArrivedMaxStage = 6;
    Common::MaxStage = 5;
    startPlaying();
    // The stage number is set by hand, without the event: 2 leaves the best at 6, and 9 below
    // raises it.
    gm().stageNumber = 2;
    layer()->chanegeStage();
    EXPECT_EQ(Common::ArrivedMaxStage, 6);
    gm().stageNumber = 9;
    layer()->chanegeStage();
    EXPECT_EQ(Common::ArrivedMaxStage, 9);
}

TEST_F(StageChange, TwoEventsWithinPointTwoSecondsGiveTwoChangesAndOneZoomToTheEnd) {
    startPlaying();
    gm().advanceNextStage();
    step(6);
    gm().advanceNextStage();
    // Frame 15: the first change came at about 12, and the second, asked for at 6, is due at 18.
    step(9);
    EXPECT_EQ(layer()->getStageCount(), 1);
    step(5);
    EXPECT_EQ(layer()->getStageCount(), 2);
    EXPECT_FLOAT_EQ(layer()->getTargetScale(), 0.25f);
    // At frame 20 the second zoom has about 46 of its 48 frames left. A timeout gives -1 and fails
    // as well.
    ASSERT_GE(stepUntil([&] { return !gm().stageChanging; }, 120), 40)
        << "the first zoom's end is not the last";
    EXPECT_FLOAT_EQ(layer()->getObjectLayer()->getScale(), 0.25f);
}

TEST_F(StageChange, AStageClearedJustBeforeTimeUpChangesNothingAfterGameOver) {
    startPlaying();
    // About three frames of play are left, so time runs out well before the 12 frames of the
    // delay.
    gm().remainingTime = 0.05f;
    gm().advanceNextStage();
    step(5);
    ASSERT_EQ(gameOvers, 1);
    step(30);
    EXPECT_EQ(layer()->getStageCount(), 0);
    EXPECT_FALSE(gm().stageChanging);
    EXPECT_FLOAT_EQ(layer()->getObjectLayer()->getScale(), 1.0f);
    for (const engine::Ref<engine::Node>& child : layer()->getObjectLayer()->getChildren()) {
        if (child->getName() == Common::EnemyName) {
            EXPECT_EQ(child->getScale(), 0) << "every enemy vanished, and none came after";
        }
    }
}

TEST_F(StageChange, BackgroundPicturesArriveWhereTheLoopNeedsThem) {
    startPlaying();
    EXPECT_EQ(pictureZOrders().size(), 12u);
    ASSERT_NE(picture(11), nullptr);
    // 2048 is 2 to the power 11, so eleven halvings bring picture 11 to scale 1. By the same rule
    // picture 0, back for the second loop after 15 changes, gets 2 to the power 15, which is
    // 32768.
    EXPECT_FLOAT_EQ(picture(11)->getScale(), 2048.0f);
    EXPECT_EQ(picture(11)->getLocalZOrder(), -21);
    EXPECT_EQ(picture(0)->getPosition(), engine::Vec2(320, 450));
    struct Case {
        int stageCount;
        std::vector<int> present;
        std::vector<int> absent;
    };
    const std::vector<Case> cases = {
        {11, {0, 11}, {12}},      {12, {10, 11, 12}, {0, 9}},    {13, {11, 12, 13}, {10}},
        {14, {12, 13, 14}, {11}}, {15, {0, 11, 12, 13, 14}, {}},
    };
    // The cases are met in order, so they have to stay sorted by stage count.
    std::size_t next = 0;
    for (int s = 1; s <= 15; ++s) {
        // No frame passes between the changes, so pictures must come and go within the call
        // itself.
        layer()->chanegeStage();
        if (next < cases.size() && cases[next].stageCount == s) {
            SCOPED_TRACE(s);
            for (int i : cases[next].present) {
                EXPECT_NE(picture(i), nullptr) << i;
            }
            for (int i : cases[next].absent) {
                EXPECT_EQ(picture(i), nullptr) << i;
            }
            ++next;
        }
    }
    EXPECT_FLOAT_EQ(picture(0)->getScale(), 32768.0f);
    EXPECT_EQ(picture(12)->getOpacity(), 0) << "a reached picture fades in";
    step(31);
    EXPECT_EQ(picture(12)->getOpacity(), 255);
}

TEST_F(StageChange, OnlyThePicturesInFrontOfTheFirstOneCoveringTheFieldAreDrawn) {
    startPlaying();
    auto visible = [&] {
        std::vector<int> shown;
        for (int i = 0; i < 15; ++i) {
            if (picture(i) && picture(i)->isVisible()) {
                shown.push_back(i);
            }
        }
        return shown;
    };
    step();
    EXPECT_EQ(visible(), (std::vector<int>{0}));
    layer()->chanegeStage();
    step(10);
    EXPECT_EQ(visible(), (std::vector<int>{0, 1})) << "mid-zoom picture 0 no longer covers the field";
    step(60);
    EXPECT_EQ(visible(), (std::vector<int>{0, 1}));
    for (int s = 2; s <= 12; ++s) {
        layer()->chanegeStage();
    }
    step(5);
    // The zoom has only begun: picture 10 still covers the field, and picture 12, fading in, hides
    // nothing yet.
    EXPECT_EQ(visible(), (std::vector<int>{10, 12}));
    step(60);
    EXPECT_EQ(visible(), (std::vector<int>{12}));
}

TEST_F(StageChange, TheLayerTakesItsListenerWithItAndOnlyItsOwn) {
    auto changeStageListeners = [] {
        return controller()
            .getEventDispatcher()
            .listenersInDispatchOrder(Common::ChangeStageEventKey, nullptr)
            .size();
    };
    enter();
    EXPECT_EQ(changeStageListeners(), 1u);
    // A retry: the new scene's layer registers while the old one is still fading out.
    engine::Ref<engine::Scene> next = MainGameScene::createScene();
    controller().replaceScene(next, 0.5);
    EXPECT_EQ(changeStageListeners(), 1u);
    // 40 frames outlast the 0.5 s fade (30 frames). If the old layer removed listeners by event
    // name, 0 would be left here; if it forgot its own, 2.
    step(40);
    EXPECT_EQ(changeStageListeners(), 1u) << "the old layer left with its own listener only";
    // A login-bonus scene never reaches game over; replaced, it leaves no listener behind.
    controller().replaceScene(engine::Scene::create());
    // The fixture and `next` still hold both scenes, so the listeners go when a layer leaves the
    // running scene and not when it is destroyed.
    EXPECT_EQ(changeStageListeners(), 0u);
    // With no listener left the event must simply pass; 20 frames cover the delay.
    gm().advanceNextStage();
    step(20);
}

} // namespace
