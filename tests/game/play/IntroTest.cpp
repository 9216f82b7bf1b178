/*
 * Checks the intro from entering the scene to the first touch that starts play: how far out the
 * zoom begins, how long it lasts and when touches and buttons come alive. Saved values and
 * Common::MaxStage are set before enter(), so that the scene starts from them. The touch blocker
 * going away marks the end of the intro.
 */
#include "PlaySceneFixture.h"
#include "engine/ui/Button.h"

namespace {

using play_testing::PlaySceneFixture;

class Intro : public PlaySceneFixture {};

TEST_F(Intro, TheZoomStartsFurtherOutTheFurtherTheRunHasGone) {
    struct Case {
        int maxStage;
        float startScale;
    };
    // The start halves with each stage reached: 0 gives 1/2, 3 gives 1/16, 7 gives 1/256. Stage 8
    // stays at 1/256, from 9 on it is 1/512, and -1 starts at 1/256 too.
    for (const Case& c : {Case{-1, 1.0f / 256}, Case{0, 0.5f}, Case{3, 1.0f / 16}, Case{7, 1.0f / 256},
                          Case{8, 1.0f / 256}, Case{9, 1.0f / 512}, Case{20, 1.0f / 512}}) {
        SCOPED_TRACE(c.maxStage);
        Common::MaxStage = c.maxStage;
        enter();
        EXPECT_FLOAT_EQ(layer()->getObjectLayer()->getScale(), c.startScale);
        EXPECT_FLOAT_EQ(layer()->getTargetScale(), c.startScale);
    }
}

TEST_F(Intro, ZoomsInOverFourSecondsBlockingTouchesThenBlinksThePrompt) {
    enter();
    step(2);
    tap({320, 450});
    EXPECT_FALSE(gm().playing) << "the intro's blocker swallows the touch";
    const int frames = stepUntil([&] { return layer()->getTouchBlocker() == nullptr; });
    EXPECT_NEAR(frames, 4 * 60, 3);
    EXPECT_FLOAT_EQ(layer()->getObjectLayer()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(layer()->getTargetScale(), 1.0f);
    step(30);
    EXPECT_GT(layer()->getTouchOrSwipeLabel()->getOpacity(), 100);
    EXPECT_EQ(layer()->countEnemies(), 0);
    EXPECT_FALSE(gm().playing);
}

TEST_F(Intro, TheFirstGameEverHasNoButtonsAndItsIntroLastsEightSeconds) {
    UDManager::setDataInt(UDManager::TutorialFlagKey, 0);
    UDManager::setDataInt(UDManager::TotalGamePlayCountKey, 0);
    int dialogs = 0;
    std::function<void()> closeDialog;
    enter([&](MainGameScene& s) {
        s.tutorialDialogCallback = [&](MainGameScene&, std::function<void()> finished) {
            ++dialogs;
            // Keeping the function leaves the dialog open until the test calls it, so the 8 s are
            // counted from the closing and not from entering.
            closeDialog = finished;
        };
    });
    step(60);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(gameScene->getNoseButton(), nullptr);
    EXPECT_LT(layer()->getObjectLayer()->getScale(), 0.01f) << "no zoom while the dialog is open";
    closeDialog();
    const int frames = stepUntil([&] { return layer()->getTouchBlocker() == nullptr; });
    EXPECT_NEAR(frames, 8 * 60, 3);
}

TEST_F(Intro, ATutorialStepEditedBelowZeroStartsWithTheFirstDialogAsAFreshSaveDoes) {
    UDManager::setDataInt(UDManager::TutorialFlagKey, -1);
    int dialogs = 0;
    enter([&](MainGameScene& s) {
        s.tutorialDialogCallback = [&](MainGameScene&, std::function<void()>) { ++dialogs; };
    });
    step(60);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(Intro, TheFirstTouchStartsPlayWithTheFirstStagesEnemiesAndTheButtons) {
    enter();
    ASSERT_TRUE(waitForIntro());
    ASSERT_NE(gameScene->getNoseButton(), nullptr);
    // The buttons are there after the intro but take no touches until play has begun.
    EXPECT_FALSE(gameScene->getNoseButton()->isTouchEnabled());
    tap({320, 300});
    EXPECT_TRUE(gm().playing);
    EXPECT_GT(layer()->countEnemies(), 0);
    EXPECT_GT(gm().stageReleaseScore, 0);
    EXPECT_TRUE(gameScene->getNoseButton()->isTouchEnabled());
    step(30);
    EXPECT_EQ(layer()->getTouchOrSwipeLabel()->getOpacity(), 0);
    // 30 frames take half a second off the 30 s, leaving about 29.5, so the clock has run since
    // the touch.
    EXPECT_LT(gm().remainingTime, 29.6f);
}

} // namespace
