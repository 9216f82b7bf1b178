/*
 * Feeds touches to a panel and checks which hooks it calls, in what order and with which points or
 * angles. A queued touch is delivered by the frame that follows, and while a finger steers, that
 * frame and later ones also report a direction. The fixture therefore keeps angles apart from the
 * other calls, and tests clear them before counting. The hooks only record, so playing stays false
 * unless a test sets it.
 */
#include "play/TouchPanel.h"

#include "game/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using engine::Vec2;

/// A panel on the running scene whose four hooks write what they hear into one log.
class TouchPanelTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        panel = TouchPanel::create();
        scene->addChild(panel);
        panel->resetTouchEvenet();
        panel->firstTouchCallback = [this] { log.push_back("first"); };
        // Directions arrive once per frame while steering, so they go into their own list and do
        // not drown the order of the other calls.
        panel->directionCallback = [this](float angle) { angles.push_back(angle); };
        panel->showCallback = [this](bool shown, Vec2 at) {
            log.push_back(std::string(shown ? "show " : "hide ") + point(at));
        };
        panel->moveCallback = [this](Vec2 current, Vec2 start) {
            log.push_back("move " + point(current) + " from " + point(start));
        };
    }
    static std::string point(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    // The step both delivers the queued touch and runs a frame, so the angle list may already hold
    // entries when this returns.
    void touch(TouchPhase phase, Vec2 at, int id = 1) {
        controller().queueTouch(phase, id, at);
        step();
    }

    engine::Ref<TouchPanel> panel;
    std::vector<std::string> log;
    std::vector<float> angles;
};

TEST_F(TouchPanelTest, ATapStartsTheGameShowsAndHidesTheJoystickAndNeverSteers) {
    touch(TouchPhase::Began, {100, 200});
    touch(TouchPhase::Ended, {100, 200});
    step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "move 100,200 from 100,200", "show 100,200",
                                             "hide 100,200"}));
    EXPECT_TRUE(angles.empty());
    EXPECT_FALSE(panel->isSteering());
}

TEST_F(TouchPanelTest, WhilePlayingATouchDoesNotCallTheFirstTouchHook) {
    gm().playing = true;
    touch(TouchPhase::Began, {100, 200});
    touch(TouchPhase::Ended, {100, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"move 100,200 from 100,200", "show 100,200", "hide 100,200"}));
}

TEST_F(TouchPanelTest, SteersEveryFrameTowardsTheFingerFromWhereItLanded) {
    struct Case {
        Vec2 to;
        float angle;
    };
    const float pi = std::numbers::pi_v<float>;
    // The angle is atan2(dy, dx) from the landing point, with y pointing up: from (200, 200) to
    // (300, 300) gives pi / 4, and to (200, 100) gives -pi / 2. A finger back on its landing point
    // gives atan2(0, 0) = 0 and still steers.
    for (const Case& c : {Case{{300, 200}, 0}, Case{{200, 300}, pi / 2}, Case{{100, 200}, pi},
                          Case{{200, 100}, -pi / 2}, Case{{300, 300}, pi / 4}, Case{{200, 200}, 0}}) {
        SCOPED_TRACE(point(c.to));
        angles.clear();
        touch(TouchPhase::Began, {200, 200});
        // This first move starts the steering in all cases, including the last one, whose target
        // is the landing point itself.
        touch(TouchPhase::Moved, {250, 210});
        touch(TouchPhase::Moved, c.to);
        // Drops the angles reported during the touch frames, so the five steps account for exactly
        // five entries.
        angles.clear();
        step(5);
        ASSERT_EQ(angles.size(), 5u) << "the finger rests, the player keeps going";
        for (float a : angles) {
            EXPECT_FLOAT_EQ(a, c.angle);
        }
        touch(TouchPhase::Ended, c.to);
        angles.clear();
        step(2);
        EXPECT_TRUE(angles.empty());
        EXPECT_EQ(panel->getStartLocation(), Vec2(0, 0));
        EXPECT_EQ(panel->getCurrentLocation(), Vec2(0, 0));
    }
}

TEST_F(TouchPanelTest, ACancelledTouchEndsTheJoystickLikeALiftedFinger) {
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Moved, {260, 200});
    ASSERT_TRUE(panel->isSteering());
    // Cancelled must go the same way as Ended. If it were ignored, the panel would keep reporting
    // a direction with no finger down.
    touch(TouchPhase::Cancelled, {260, 200});
    EXPECT_EQ(log.back(), "hide 260,200");
    EXPECT_FALSE(panel->isSteering());
    angles.clear();
    step(3);
    EXPECT_TRUE(angles.empty());
}

TEST_F(TouchPanelTest, ASecondFingerMovesTheCentreAndEitherFingerEndsTheSteering) {
    touch(TouchPhase::Began, {200, 200}, 1);
    touch(TouchPhase::Moved, {260, 200}, 1);
    touch(TouchPhase::Began, {400, 400}, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "first"), 2) << "still not playing";
    // Only the start point jumps to the second finger. The current point stays at (260, 200), so
    // the angle below is atan2(-200, -140), about -2.18.
    EXPECT_EQ(panel->getStartLocation(), Vec2(400, 400));
    angles.clear();
    step();
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_FLOAT_EQ(angles[0], std::atan2(200.0f - 400.0f, 260.0f - 400.0f));
    // The first finger is still down, yet lifting the second ends the steering, because the panel
    // keeps one joystick for all fingers.
    touch(TouchPhase::Ended, {400, 400}, 2);
    angles.clear();
    step(2);
    EXPECT_TRUE(angles.empty());
}

TEST_F(TouchPanelTest, MissingHooksAreSkipped) {
    // Calling an empty std::function throws, so getting through the whole touch sequence is itself
    // part of the check.
    panel->firstTouchCallback = nullptr;
    panel->directionCallback = nullptr;
    panel->showCallback = nullptr;
    panel->moveCallback = nullptr;
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Moved, {260, 200});
    step(2);
    touch(TouchPhase::Ended, {260, 200});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(angles.empty());
}

TEST_F(TouchPanelTest, ATouchClaimedAboveNeverReachesThePanelAndReRegisteringKeepsOneListener) {
    engine::Ref<engine::Layer> blocker = Common::MakeTransparentLayer();
    scene->addChild(blocker, 100);
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Ended, {200, 200});
    EXPECT_TRUE(log.empty());
    blocker->removeFromParent();

    // With the registration in SetUp this makes three. Listeners that piled up would log "first"
    // several times for one touch, so a count of 1 shows that each call replaces the earlier
    // listener.
    panel->resetTouchEvenet();
    panel->resetTouchEvenet();
    touch(TouchPhase::Began, {200, 200});
    EXPECT_EQ(std::count(log.begin(), log.end(), "first"), 1);
}

} // namespace
