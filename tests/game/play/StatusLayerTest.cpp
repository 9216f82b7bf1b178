/*
 * Checks the status display: countdown, rank and high score, progress bar, stomach image, stage
 * balloon and the choice of advertising network. Many tests skip the intro and the play: they
 * enter the scene, set gm() fields and call the status layer directly, so that one effect is seen
 * alone. Saved values and the remote record have to be in place before enter(), while fields such
 * as stageInLoop are set after it and before the call that depends on them.
 */
#include "PlaySceneFixture.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

namespace {

class StatusDisplay : public play_testing::PlaySceneFixture {
protected:
    int bites() const {
        int n = 0;
        for (const engine::Ref<engine::Node>& child : status()->getChildren()) {
            n += dynamic_cast<engine::AnimationPlayer*>(child.get()) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(StatusDisplay, TheCountdownStopsAtZeroAndPulsesOnceInTheLastTenSeconds) {
    startPlaying();
    // One frame of about 0.0167 s takes this to 9.988, shown as 9.99, and so across the ten-second
    // mark that starts the pulse.
    gm().remainingTime = 10.005f;
    step();
    engine::Action* pulse = status()->getTimerText()->getActionByTag(StatusLayer::TimerPulseTag);
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(status()->getTimerText()->getString(), "9.99");
    step(30);
    EXPECT_EQ(status()->getTimerText()->getActionByTag(StatusLayer::TimerPulseTag), pulse) << "not restarted";

    gm().remainingTime = 3;
    status()->update(5.0f); // a frame longer than the time left
    // 3 - 5 would be -2; the time is held at 0 instead, and the pulse ends with it.
    EXPECT_EQ(gm().remainingTime, 0.0f);
    EXPECT_EQ(status()->getTimerText()->getString(), "0.00");
    EXPECT_EQ(status()->getTimerText()->getActionByTag(StatusLayer::TimerPulseTag), nullptr);
}

TEST_F(StatusDisplay, BeyondTheLastPatternStageTheClockLosesATenthPerFrameWhateverTheFrameTime) {
    struct Case {
        int stage;
        float delta;
        float lost;
    };
    // At stage 32 the clock loses the frame time; from 33 on it loses 0.1 per update, so a frame
    // of 0.5 s costs 0.1 and so does one of 0.001 s.
    for (const Case& c :
         {Case{32, 0.5f, 0.5f}, Case{33, 0.5f, 0.1f}, Case{33, 0.001f, 0.1f}, Case{40, 1.0f / 60, 0.1f}}) {
        SCOPED_TRACE(c.stage);
        enter();
        // Play is switched on by hand, without intro or tap, and off again below so that the next
        // enter() doesn't begin in play.
        gm().playing = true;
        gm().stageNumber = c.stage;
        gm().remainingTime = 20;
        status()->update(c.delta);
        EXPECT_FLOAT_EQ(gm().remainingTime, 20 - c.lost);
        gm().playing = false;
    }
}

TEST_F(StatusDisplay, ALongRankTextGetsASmallerFont) {
    struct Case {
        int rank;
        const char* text;
        bool smaller;
    };
    for (const Case& c : {Case{1234, "1234位", false}, Case{12345, "12345位", true}}) {
        SCOPED_TRACE(c.rank);
        UDManager::setDataInt(UDManager::SelfRankKey, c.rank);
        enter();
        // Read before the first frame is stepped, as the size to compare with when four digits
        // leave the font alone.
        const float layoutSize = status()->getRankText()->getFontSize();
        step();
        EXPECT_EQ(status()->getRankText()->getString(), c.text);
        EXPECT_EQ(status()->getRankText()->getFontSize(), c.smaller ? 26.0f : layoutSize);
    }
}

TEST_F(StatusDisplay, TheHighScoreSwitchShowsTheHighScoreInTheRanksPlaceWithoutAlternating) {
    for (bool highScoreOnly : {false, true}) {
        SCOPED_TRACE(highScoreOnly);
        configureHud(highScoreOnly, 4321, 3);
        enter();
        step();
        engine::Node* rankPlate = status()->findDescendantByName("Image_Rank");
        engine::Node* highScorePlate = status()->findDescendantByName("Image_HighScore");
        ASSERT_NE(rankPlate, nullptr);
        ASSERT_NE(highScorePlate, nullptr);
        // These two are not opposites: a half-faded node is neither shown nor hidden, so each
        // check demands a finished state.
        auto shown = [](engine::Node* node) { return node->isVisibleInTree() && node->getOpacity() == 255; };
        auto hidden = [](engine::Node* node) { return !node->isVisibleInTree() || node->getOpacity() == 0; };
        EXPECT_EQ(status()->getHighScoreText()->getString(), "4321");
        for (engine::Node* node : {rankPlate, static_cast<engine::Node*>(status()->getRankText())}) {
            EXPECT_TRUE(highScoreOnly ? hidden(node) : shown(node));
        }
        for (engine::Node* node :
             {highScorePlate, static_cast<engine::Node*>(status()->getHighScoreText())}) {
            EXPECT_TRUE(highScoreOnly ? shown(node) : hidden(node));
        }
        if (highScoreOnly) {
            step(22 * 60); // past the first swap of the alternation
            EXPECT_TRUE(shown(highScorePlate));
            EXPECT_TRUE(hidden(rankPlate));
        }
    }
}

TEST_F(StatusDisplay, TheMarkerMovesToTheStageInTheLoopAndBackAtEachNewLoop) {
    struct Case {
        int stageCount;
        int stageInLoop;
        float x;
    };
    // Fifteen stages share 314 units in 14 gaps from x = 266: stage 2 is at about 288.4, stage 15
    // at 580. The 15th change opens a new loop, so the marker returns to 266.
    for (const Case& c : {Case{1, 2, 266 + 314.0f / 14}, Case{14, 15, 580}, Case{15, 1, 266},
                          Case{16, 2, 266 + 314.0f / 14}}) {
        SCOPED_TRACE(c.stageCount);
        enter();
        gm().stageInLoop = c.stageInLoop;
        status()->advanceProgressBar(c.stageCount, 0.8f);
        EXPECT_TRUE(status()->isProgressMoving());
        const int frames = stepUntil([&] { return !status()->isProgressMoving(); }, 120);
        EXPECT_NEAR(frames, 48, 2);
        EXPECT_FLOAT_EQ(status()->getProgressMarker()->getPositionX(), c.x);
    }
}

TEST_F(StatusDisplay, DotsTheMarkerHasReachedTurnGreyAndTurnWhiteAgainAtANewLoop) {
    enter();
    auto greyDots = [&] {
        int n = 0;
        for (const engine::Ref<engine::Node>& child : status()->getProgressLayer()->getChildren()) {
            if (child->getName() == StatusLayer::DotName) {
                auto* dot = dynamic_cast<engine::Sprite*>(child.get());
                // A grey dot is known by sharing its texture with a fresh sprite of the grey
                // picture, which relies on the engine handing out one texture per file.
                n += dot->getTexture() == engine::Sprite::create("progress_dot_gray.png")->getTexture() ? 1
                                                                                                        : 0;
            }
        }
        return n;
    };
    gm().stageInLoop = 4;
    status()->advanceProgressBar(3, 0.8f);
    step(60);
    EXPECT_EQ(greyDots(), 4) << "the dot under the marker counts as reached";
    gm().stageInLoop = 1;
    status()->advanceProgressBar(15, 0.8f);
    step(60);
    EXPECT_EQ(greyDots(), 1);
}

TEST_F(StatusDisplay, TwoStomachArrivalsWithinATenthOfASecondBounceOnceAndBiteTwice) {
    enter();
    status()->startZorpImageAnimation();
    step(2);
    status()->startZorpImageAnimation();
    EXPECT_TRUE(status()->isZorpBouncing());
    EXPECT_EQ(bites(), 2);
    // Six frames, 0.1 s, after the first arrival the bounce is over; had the second arrival
    // restarted it, it would still run.
    step(4);
    EXPECT_FLOAT_EQ(status()->getZorpImage()->getScale(), 1.0f);
    EXPECT_FALSE(status()->isZorpBouncing());
    ASSERT_GE(stepUntil([&] { return bites() == 0; }, 600), 0) << "each bite removes itself when it ends";
}

TEST_F(StatusDisplay, TheStageBalloonShowsTheAbsoluteStageAtGameOver) {
    enter();
    gm().stageNumber = 5;
    // One skip is worth 15 stages, so the balloon shows 5 + 15 = 20.
    gm().skipCount = 1;
    status()->showStageNumber();
    step(20);
    EXPECT_TRUE(status()->getStageBalloon()->isVisible());
    EXPECT_EQ(status()->getStageBalloon()->getOpacity(), 255);
    EXPECT_EQ(status()->getStageNumberLabel()->getString(), "20");
    EXPECT_EQ(status()->getStageBalloon()->getPosition(),
              status()->getProgressMarker()->getPosition() + engine::Vec2(30, 0));
}

TEST_F(StatusDisplay, BannerAndRectangleGoToDifferentNetworksDecidedOncePerProcess) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> rates;
        float screenHeight;
        bool admobRectangle;
    };
    // At height 1136 the cases follow the first rate and at 960 the second: 0 makes admobRectangle
    // true, 100.5 makes it false. NaN counts like 0.
    for (const Case& c :
         {Case{{0, 100}, 1136, true}, Case{{100.5f}, 1136, false}, Case{{nan, 100}, 1136, true},
          Case{{100.5f, nan}, 1136, false}, Case{{100.5f, 0}, 960, true}}) {
        SCOPED_TRACE(c.screenHeight);
        // The choice is kept while this flag is set, so it is cleared to make each case decide
        // anew.
        gm().adsInitialized = false;
        controller().setFrameSize({640, c.screenHeight});
        AdJson record;
        record.bannerRates = c.rates;
        NativeCodeLauncher::getInstance()->setAdJson(record);
        enter();
        EXPECT_TRUE(gm().adsInitialized);
        EXPECT_EQ(gm().admobRectangle, c.admobRectangle);
        EXPECT_EQ(status()->isBannerShown(), c.screenHeight > 990);

        // At height 1136 this rate would give the opposite choice, so a second decision would be
        // noticed.
        record.bannerRates = {c.admobRectangle ? 100.5f : 0.0f};
        NativeCodeLauncher::getInstance()->setAdJson(record);
        enter();
        EXPECT_EQ(gm().admobRectangle, c.admobRectangle) << "a second screen keeps the choice";
    }
    controller().setFrameSize({640, 1136});
}

TEST_F(StatusDisplay, AFrameWhoseTextsDidNotChangeRendersNoText) {
    enter();
    ASSERT_TRUE(waitForIntro());
    auto driver = engine::HeadlessDriver::create(640, 1136);
    ASSERT_TRUE(driver);
    step(3);
    std::uint64_t before = engine::Label::getRenderCount();
    step(30);
    EXPECT_EQ(engine::Label::getRenderCount(), before) << "waiting: nothing changes but the blink";

    tap({320, 300});
    // A copy, because removing a child changes the list being walked. Without enemies nothing can
    // be eaten, which would change other texts.
    std::vector<engine::Ref<engine::Node>> children = layer()->getObjectLayer()->getChildren();
    for (const engine::Ref<engine::Node>& child : children) {
        if (child->getName() == Common::EnemyName) {
            child->removeFromParent();
        }
    }
    step(3);
    before = engine::Label::getRenderCount();
    step(30);
    // A frame is about 0.0167 s and the clock shows hundredths, so its text differs in each frame.
    EXPECT_EQ(engine::Label::getRenderCount(), before + 30) << "playing: only the timer, once a frame";
    driver.reset();
}

} // namespace
