/*
 * Plays the main scene from its entry through game over, the login bonus and a retry, and checks
 * what is then saved and on screen. The tests don't wait the clock out: they set the remaining
 * time to 0 and step two frames, and the fixture's gameOvers counter tells that the end came.
 * Saved values are written before the scene is entered, because entering is what decides on the
 * bonus.
 */
#include "PlaySceneFixture.h"
#include "creatures/Player.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace {

using engine::TouchPhase;
using engine::Vec2;

class MainGameSceneTest : public play_testing::PlaySceneFixture {};

TEST_F(MainGameSceneTest, GameOverSavesTheGamesRecordsOnce) {
    struct Case {
        int savedMaxStage;
        int expectedMaxStage;
    };
    // The saved best is raised from 10 to 20 but not lowered from 30, while the counts add up: 7 +
    // 1 games, 100 + 12 eaten.
    for (const Case& c : {Case{10, 20}, Case{20, 20}, Case{30, 30}}) {
        SCOPED_TRACE(c.savedMaxStage);
        UDManager::setDataInt(UDManager::MaxArriveStage, c.savedMaxStage);
        UDManager::setDataInt(UDManager::TotalGamePlayCountKey, 7);
        UDManager::setDataInt(UDManager::TotalBreakCount, 100);
        Common::ActiveGamePlayCount = 2;
        gm().resetGameParameter();
        startPlaying();
        gm().stageNumber = 5;
        gm().skipCount = 1; // 15 stages skipped: stage 5 is absolute stage 20
        gm().gameEatCount = 12;
        gm().fromGame = false;
        gm().remainingTime = 0;
        step(2);
        EXPECT_EQ(gameOvers, 1);
        EXPECT_EQ(UDManager::getDataInt(UDManager::MaxArriveStage, 0), c.expectedMaxStage);
        EXPECT_EQ(UDManager::getDataInt(UDManager::TotalGamePlayCountKey, 0), 8);
        EXPECT_EQ(UDManager::getDataInt(UDManager::TotalBreakCount, 0), 112);
        EXPECT_EQ(Common::ActiveGamePlayCount, 3);
        EXPECT_TRUE(gm().fromGame);
        EXPECT_TRUE(status()->getStageBalloon()->isVisible());
        // The fixture's counter survives a new scene; without this the next round would see 2.
        gameOvers = 0;
    }
}

TEST_F(MainGameSceneTest, GameOverCountsOfAnEditedSaveStopAtTheIntTop) {
    UDManager::setDataInt(UDManager::TotalGamePlayCountKey, INT_MAX);
    // 12 eaten on top of this would pass the top by 7, so the sum has to be capped and not
    // wrapped.
    UDManager::setDataInt(UDManager::TotalBreakCount, INT_MAX - 5);
    startPlaying();
    gm().gameEatCount = 12;
    gm().remainingTime = 0;
    step(2);
    ASSERT_EQ(gameOvers, 1);
    EXPECT_EQ(UDManager::getDataInt(UDManager::TotalGamePlayCountKey, 0), INT_MAX);
    EXPECT_EQ(UDManager::getDataInt(UDManager::TotalBreakCount, 0), INT_MAX);
}

TEST_F(MainGameSceneTest, AfterGameOverTheFieldHearsNothingButOtherListenersStay) {
    int hostTouches = 0;
    engine::Ref<engine::EventListenerTouchOneByOne> host = engine::EventListenerTouchOneByOne::create();
    // Only the start of a touch is counted, so the ten moves of the drag below still add just one.
    host->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++hostTouches;
        return false;
    };
    controller().getEventDispatcher().addEventListenerWithFixedPriority(host, -1000);
    startPlaying();
    gm().remainingTime = 0;
    step(2);
    ASSERT_EQ(gameOvers, 1);
    const int before = hostTouches;
    const Vec2 player = layer()->getPlayer()->getPosition();
    drag({320, 300}, {500, 300}, 10);
    step(10);
    EXPECT_EQ(layer()->getPlayer()->getPosition(), player) << "the joystick no longer steers";
    EXPECT_EQ(hostTouches, before + 1) << "a listener that is not the field's still hears touches";
    gm().advanceNextStage();
    // 20 frames outlast the 0.2 s (12 frames) between the event and the change, so a change still
    // to come would show here.
    step(20);
    EXPECT_EQ(layer()->getStageCount(), 0);
}

TEST_F(MainGameSceneTest, AfterTimeUpTheAttackButtonsFadeWithTheField) {
    startPlaying();
    gm().remainingTime = 0;
    step(2);
    ASSERT_EQ(gameOvers, 1);
    // The fade is sampled about 1, 2 and 3.3 s after game over; the tolerance of 5 lets the
    // buttons and the field run slightly apart.
    for (int frames : {60, 60, 80}) {
        step(frames);
        for (engine::Button* button :
             {gameScene->getStopTimeButton(), gameScene->getSmallLightButton(), gameScene->getNoseButton()}) {
            ASSERT_NE(button, nullptr);
            EXPECT_NEAR(button->getOpacity(), layer()->getOpacity(), 5);
        }
    }
    EXPECT_EQ(gameScene->getNoseButton()->getOpacity(), 0);
}

TEST_F(MainGameSceneTest, TheJoystickDotSitsOnItsCircleTowardsTheFinger) {
    startPlaying();
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        Vec2 offset;
        float angle;
    };
    // The dot is expected 35 units from the circle's centre however far the finger went: (-3, -3)
    // is only about 4.2 away and still gives 35 at -135 degrees. An unmoved finger has angle 0, so
    // the dot goes to the right.
    for (const Case& c :
         {Case{{100, 0}, 0}, Case{{0, 50}, pi / 2}, Case{{-3, -3}, -3 * pi / 4}, Case{{0, 0}, 0}}) {
        SCOPED_TRACE(c.angle);
        const Vec2 start{300, 400};
        touch(TouchPhase::Began, start, ++touchId);
        touch(TouchPhase::Moved, start + c.offset, touchId);
        engine::Sprite* circle = gameScene->getBaseCircle();
        ASSERT_NE(circle, nullptr);
        EXPECT_TRUE(circle->isVisible());
        EXPECT_EQ(circle->getPosition(), start);
        const engine::Size size = circle->getContentSize();
        const Vec2 dot = gameScene->getCenterDot()->getPosition();
        EXPECT_NEAR(dot.x, size.width / 2 + 35 * std::cos(c.angle), 1e-3);
        EXPECT_NEAR(dot.y, size.height / 2 + 35 * std::sin(c.angle), 1e-3);
        touch(TouchPhase::Ended, start + c.offset, touchId);
        EXPECT_FALSE(circle->isVisible());
    }
}

class LoginBonus : public MainGameSceneTest {
protected:
    /// A player who played yesterday: the bonus is due today.
    void SetUp() override {
        MainGameSceneTest::SetUp();
        UDManager::setDataInt(UDManager::BeforeLaunchTimeKey, 20160703);
        UDManager::setPoint(5000);
        Common::dailyBounusRatio = 0.5;
    }
    // The frame must still be there when this is called; its local point, centred and 85 up,
    // becomes a world point as touches need.
    Vec2 bonusButton() const {
        engine::Node* frame = gameScene->getLoginBonusFrame();
        return frame->convertToWorldSpace({frame->getContentSize().width * 0.5f, 85});
    }
};

TEST_F(LoginBonus, TheBonusTakesTheGamesPlaceAndIsTakenOnTheFirstTapOnly) {
    UDManager::setDataDouble(UDManager::LastPlayedPointKey, 1000);
    enter();
    ASSERT_NE(gameScene->getLoginBonusFrame(), nullptr);
    // Half of the 1000 points of the last game, by the ratio set in SetUp.
    EXPECT_DOUBLE_EQ(Common::BreakBlockCount, 500);
    step(300);
    EXPECT_NE(layer()->getTouchBlocker(), nullptr) << "no intro runs";
    tap({320, 300});
    EXPECT_FALSE(gm().playing);
    EXPECT_EQ(gameOvers, 0);

    const Vec2 button = bonusButton();
    tap(button);
    // The bonus leaves through the same hook as a finished game; fromGame staying false tells the
    // two apart.
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(gm().fromGame);
    step(5);
    tap(button); // during the 0.5 s fade
    EXPECT_EQ(gameOvers, 1);
    step(40);
    EXPECT_EQ(gameScene->getLoginBonusFrame(), nullptr);
}

TEST_F(LoginBonus, WithoutALastGameThereIsNoBonusAndANormalGameStarts) {
    UDManager::setDataDouble(UDManager::LastPlayedPointKey, 0);
    enter();
    EXPECT_EQ(gameScene->getLoginBonusFrame(), nullptr);
    EXPECT_TRUE(waitForIntro());
}

TEST_F(MainGameSceneTest, RetryReplacesTheSceneWithAFreshGame) {
    startPlaying();
    gm().remainingTime = 0;
    step(2);
    ASSERT_EQ(gameOvers, 1);
    Common::BreakBlockCount = 0;
    MainGameScene::gameRetry();
    EXPECT_FALSE(gm().playing);
    EXPECT_EQ(gm().stageNumber, 1);
    step(40);
    // `running` still holds the old scene, so its address can't have been reused by the new one.
    ASSERT_NE(controller().getRunningScene(), running.get());
    auto* next = dynamic_cast<MainGameScene*>(controller().getRunningScene()->getChildren().front().get());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->getGameLayer(), nullptr);
    next->gameOverLayerCallback = [](MainGameScene&) {};
    // The -1 of a timeout fails this too, so the new intro must end, and not before 200 more
    // frames.
    EXPECT_GE(stepUntil([&] { return next->getGameLayer()->getTouchBlocker() == nullptr; }, 400), 200);
}

} // namespace
