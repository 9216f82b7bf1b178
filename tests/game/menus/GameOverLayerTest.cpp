/*
 * Opens the result screen with a given score and saved total, runs frames and checks the banked
 * points, saved bests, badges, button locks, dialogs and callbacks. The screen works on shared
 * state in Common, UDManager and GameManager, so SetUp gives that state known values and a test
 * changes it before calling open(). After opening, things follow in time: the count-up starts
 * after about a second, the buttons it unlocks open shortly after its end, and a due dialog
 * appears after two seconds. The callbacks merely count their calls, so no other screen is needed.
 */
#include "menus/GameOverLayer.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/menus/MenusFixture.h"
#include "menus/DialogLayer.h"
#include "sound/SoundManager.h"

#include <string>

namespace {

class GameOverLayerTest : public menus_testing::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Common::CostTable = {1000};
        Common::shopBodySize = 2;
        Common::shopMoveSpeed = 1; // the cheapest: 1000
        Common::shopGrowSpeed = 3;
        Common::shopSpecialAttack = 4;
        // Comes after the new table and levels, so that no multiplier remembered from an earlier
        // test enters the prices.
        Common::forgetCostMultipliers();
        Common::ArrivedMaxStage = 1;
        Common::MaxStage = 1;
        // Marks the score as one from a played game. With false it counts as a daily bonus, which
        // is banked but leaves the best scores alone.
        gm().fromGame = true;
        setTutorialStep(12); // past the tutorial, no story dialog due at stage 1
        // The placeholders are drawn over the buttons and would take the taps.
        HostSettings noAds;
        noAds.showAds = false;
        installHost(noAds);
    }

    /// A result screen for `score` over a saved total of `points`.
    GameOverLayer* open(double score, double points = 0) {
        // Score and saved total have to be in place before create(), since the layer takes its
        // amounts from these shared values and not from arguments.
        Common::BreakBlockCount = score;
        UDManager::setPoint(points);
        engine::Ref<GameOverLayer> layer = GameOverLayer::create();
        EXPECT_TRUE(layer);
        layer->setPointText();
        layer->retryCallback = [this] { ++retries; };
        layer->shopCallback = [this] { ++shops; };
        layer->libraryCallback = [this] { ++libraries; };
        layer->movieRewardCallback = [this] { ++rewards; };
        scene->addChild(layer, 4);
        // Tests go on using the raw pointer after the layer has left the scene, for instance to
        // see that its parent is null, so the reference kept here has to outlive the removal.
        return keep(layer);
    }
    /// Steps until the count-up has drained the waiting amount; the frames it ran, -1 past `limit`.
    int framesUntilCounted(const GameOverLayer* layer, int limit = 600, double dt = kFrame) {
        // Counts just the frames that began with the count-up running, so the wait before it does
        // not enter the result. The state is read before the frame, which makes the frame that
        // ends the count the last one counted. `limit` covers the waiting frames as well.
        int counting = 0;
        for (int frame = 0; frame < limit; ++frame) {
            const bool wasCounting = layer->isUpdateScheduled();
            controller().stepFrame(dt);
            counting += wasCounting;
            if (wasCounting && !layer->isUpdateScheduled()) {
                return counting;
            }
        }
        return -1;
    }
    // Locking both disables and dims a button, so one that is only half unlocked counts as locked.
    static bool unlocked(const engine::Button* button) { return button->isEnabled() && button->isBright(); }
    // Looks at direct children alone and gives null when none of them is a dialog.
    DialogLayer* findDialog(const GameOverLayer* layer) const {
        for (const engine::Ref<engine::Node>& child : layer->getChildren()) {
            if (auto* dialog = dynamic_cast<DialogLayer*>(child.get())) {
                return dialog;
            }
        }
        return nullptr;
    }
    void closeDialog(DialogLayer* dialog) {
        // One tap per page. A page that is not yet touchable would swallow the tap, so up to 600
        // frames are spent waiting for it.
        for (std::size_t page = 0; page < dialog->getPages().size(); ++page) {
            for (int frame = 0; frame < 600 && !dialog->isTouchable(); ++frame) {
                step();
            }
            tap(dialog);
        }
    }

    int retries = 0;
    int shops = 0;
    int libraries = 0;
    int rewards = 0;
};

// The display grows by a 45th of the score per frame, 100 for a score of 4500. The cases add a
// score with an endless fraction, a score of zero, which ends in a single frame, and sums so large
// that a double no longer holds single points.
TEST_F(GameOverLayerTest, TheScoreIsBankedOnceAndCountedUpOverFortyFiveFramesToTheSavedTotal) {
    struct Case {
        double points;
        double score;
    };
    for (const Case& c : {Case{0, 4500}, Case{1234, 1e5 / 3}, Case{500, 0}, Case{7e20, 3.3e21}}) {
        SCOPED_TRACE(c.score);
        GameOverLayer* layer = open(c.score, c.points);
        EXPECT_DOUBLE_EQ(layer->getPointStep(), c.score / 45);
        EXPECT_EQ(layer->getPointText()->getString(), Common::digitOmission(c.points, false));
        seconds(0.9);
        EXPECT_DOUBLE_EQ(UDManager::getPoint(), c.points); // not banked before the count starts
        const int frames = framesUntilCounted(layer);
        const double total = UDManager::getPoint();
        // The allowance grows with the amount: at 4e21 neighbouring doubles lie hundreds of
        // thousands apart, so a fixed 0.01 could not be met.
        EXPECT_NEAR(total, c.points + c.score, 0.01 + (c.points + c.score) * 1e-15);
        if (c.score == 0) {
            EXPECT_EQ(frames, 1);
        } else {
            EXPECT_GE(frames, 45);
            // One frame more than 45 is allowed, because 45 rounded steps need not add up exactly
            // to the score.
            EXPECT_LE(frames, 46);
        }
        // The waiting amount must be down to zero, or a later count would bank it again.
        EXPECT_EQ(Common::BreakBlockCount, 0);
        EXPECT_DOUBLE_EQ(layer->displayedPoint, total);
        EXPECT_EQ(layer->getPointText()->getString(), Common::digitOmission(total, false));
        // A further second shows that the counter has really stopped.
        seconds(1);
        EXPECT_NEAR(UDManager::getPoint(), total, 1e-9 * total);
        layer->removeFromParent();
    }
}

TEST_F(GameOverLayerTest, RestartingTheCounterMidCountOrAtASlowFrameRateBanksNothingTwice) {
    struct Case {
        const char* name;
        double dt;
        int restartAfterFrames; ///< -1: no restart
    };
    // The restart after 10 frames falls inside the 45-frame count, the one after 60 behind its
    // end. Frames of half a second check that a step depends on the frame and not on the time
    // passed.
    for (const Case& c :
         {Case{"a restart mid count", kFrame, 10}, Case{"a restart after the count", kFrame, 60},
          Case{"slow frames", 0.5, -1}, Case{"slow frames and a restart", 0.4, 3}}) {
        SCOPED_TRACE(c.name);
        GameOverLayer* layer = open(9000, 100);
        // Stops at the first change of the saved total, which must already be the whole 9100: the
        // score is banked in one go and only the display counts up. Leaving in the middle of the
        // count therefore loses nothing.
        for (int frame = 0; frame < 400 && UDManager::getPoint() == 100; ++frame) {
            controller().stepFrame(c.dt);
        }
        ASSERT_DOUBLE_EQ(UDManager::getPoint(), 9100);
        for (int frame = 0; frame < c.restartAfterFrames; ++frame) {
            controller().stepFrame(c.dt);
        }
        if (c.restartAfterFrames >= 0) {
            layer->startPointCounter();
        }
        for (int frame = 0; frame < 200; ++frame) {
            controller().stepFrame(c.dt);
        }
        EXPECT_DOUBLE_EQ(UDManager::getPoint(), 9100);
        EXPECT_DOUBLE_EQ(layer->displayedPoint, 9100);
        EXPECT_EQ(Common::BreakBlockCount, 0);
        layer->removeFromParent();
    }
}

TEST_F(GameOverLayerTest, TheHighScoreNeverGoesDownAndTheRankingHearsTheSavedOne) {
    struct Case {
        const char* name;
        double saved;
        double score;
        bool fromGame;
        double expected;
        bool sent;
    };
    // Equal is not above, so a score of 500 against a saved 500 sends nothing. In the resend case
    // the score is below the saved best yet large enough to submit again, and the best itself
    // stays as it was.
    for (const Case& c :
         {Case{"below", 500, 499, true, 500, false}, Case{"equal", 500, 500, true, 500, false},
          Case{"above", 500, 501, true, 501, true}, Case{"huge and above", 1e17, 2e17, true, 2e17, true},
          Case{"past the resend mark but below the high score", 9e17, 8.5e16, true, 9e17, true},
          Case{"a daily bonus is no score", 500, 900, false, 500, false}}) {
        SCOPED_TRACE(c.name);
        UDManager::setDataDouble(UDManager::HighScoreKey, c.saved);
        gm().fromGame = c.fromGame;
        // The log runs on through all the cases, so each one looks at the increase.
        const int sentBefore = hostCalls("GPGRankingSubmit");
        // Removed without a frame in between: the best score is saved and submitted while the
        // screen is being opened.
        open(c.score)->removeFromParent();
        EXPECT_DOUBLE_EQ(UDManager::getHighScore(), c.expected);
        EXPECT_EQ(hostCalls("GPGRankingSubmit") - sentBefore, c.sent ? 1 : 0);
    }
    gm().fromGame = true;
    UDManager::setDataDouble(UDManager::HighScoreKey, 0);
    open(800)->removeFromParent();
    open(300)->removeFromParent();
    EXPECT_DOUBLE_EQ(UDManager::getHighScore(), 800);
    // No game in this test scored 9e17; it was only ever the saved best. Finding it on the board
    // proves that the resend submitted the saved value and not the 8.5e16 just played.
    EXPECT_DOUBLE_EQ(static_cast<double>(host().leaderboard().best().score), 9e17);
}

TEST_F(GameOverLayerTest, TheBestGameScoreOnlyGrowsAndIgnoresTheDailyBonus) {
    for (double score : {300.0, 200.0}) {
        open(score)->removeFromParent();
    }
    // Going by the 200 that was played last, this key holds the best game so far and not the
    // latest.
    EXPECT_DOUBLE_EQ(UDManager::getDataDouble(UDManager::LastPlayedPointKey, 0), 300);
    gm().fromGame = false;
    open(5000)->removeFromParent();
    EXPECT_DOUBLE_EQ(UDManager::getDataDouble(UDManager::LastPlayedPointKey, 0), 300);
}

TEST_F(GameOverLayerTest, AnInterstitialFollowsThreeQuartersOfASecondLaterUnlessADialogIsDue) {
    // SetUp switched the ads off, and here they have to be visible.
    installHost(HostSettings{});
    AdJson record = NativeCodeLauncher::getInstance()->getAdJson();
    // Shows one at every request, so no request is skipped by the count.
    record.interstitialDispCount = 1;
    NativeCodeLauncher::getInstance()->setAdJson(record);
    // No dialog is due at step 12, but one is at step 4, and the interstitial must give way to it.
    // The rectangle appears in both cases.
    for (int step : {12, 4}) {
        SCOPED_TRACE(step);
        setTutorialStep(step);
        GameOverLayer* layer = open(0);
        // 0.7 and then 0.8 seconds enclose the delay of 0.75.
        seconds(0.7);
        EXPECT_FALSE(host().isInterstitialShown());
        seconds(0.1);
        EXPECT_EQ(host().isInterstitialShown(), step == 12);
        EXPECT_TRUE(host().isRectangleShown());
        layer->removeFromParent();
        // Longer than the two seconds an interstitial stays up, so none is left over for the next
        // case.
        seconds(2.1);
    }
}

TEST_F(GameOverLayerTest, TheShopBadgeShowsWhenThePointsPassTheCheapestUpgradeFromStepThree) {
    struct Case {
        int step;
        double total;
        bool badge;
    };
    // The price must be passed, not just met: 1000 shows no badge and 1001 does. At step 2 even
    // 5000 is not enough.
    for (const Case& c :
         {Case{3, 1000, false}, Case{3, 1001, true}, Case{2, 5000, false}, Case{12, 1001, true}}) {
        SCOPED_TRACE(c.total);
        setTutorialStep(c.step);
        // 400 are saved and the rest is the score, so the total is complete once the score has
        // been banked. Until the count ends the badge stays hidden.
        GameOverLayer* layer = open(c.total - 400, 400);
        EXPECT_FALSE(layer->getShopNewBadge()->isVisible());
        framesUntilCounted(layer);
        EXPECT_EQ(layer->getShopNewBadge()->isVisible(), c.badge);
        layer->removeFromParent();
    }
}

TEST_F(GameOverLayerTest, ThePictureBadgeShowsANewDiscoveryAmongTheThirtyFiveKinds) {
    UDManager* ud = UDManager::shareUDManager();
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> statuses;
        bool badge;
    };
    // Status 2 marks a new discovery and 4 one already seen. Kinds 1 and 35 are the ends of the
    // range that counts; 0 and 36 lie just outside it and must be ignored.
    for (const Case& c :
         {Case{"nothing saved", {}, false}, Case{"kind 35 new", {{35, 2}}, true},
          Case{"kind 1 new", {{1, 2}}, true}, Case{"only seen kinds", {{4, 4}, {9, 4}}, false},
          Case{"a kind outside the book", {{36, 2}, {0, 2}}, false}}) {
        SCOPED_TRACE(c.name);
        // Saved statuses survive from case to case, so all of them, including the two outside the
        // range, are first set back to 1.
        for (int kind = 0; kind <= 36; ++kind) {
            UDManager::setDataInt(ud->getEnemyDiscoveryKey(kind), 1);
        }
        for (auto [kind, status] : c.statuses) {
            UDManager::setDataInt(ud->getEnemyDiscoveryKey(kind), status);
        }
        GameOverLayer* layer = open(0);
        EXPECT_EQ(layer->isShowPictureNewBudge(), c.badge);
        EXPECT_EQ(layer->getPictureNewBadge()->isVisible(), c.badge);
        layer->removeFromParent();
    }
}

TEST_F(GameOverLayerTest, ADialogIsDueAtTheResultStepsOfTheTutorialAndAtReachedStoryStages) {
    struct Case {
        int step;
        int arrived;
        bool due;
    };
    // Steps 1 and 4 need no stage, shown by -1. Others wait for a stage: step 5 for stage 3, step
    // 17 for 15 and step 33 for 31, each tried just below and at its mark. Step 34 has no dialog
    // left, even at stage 99.
    for (const Case& c : {Case{0, 40, false}, Case{1, -1, true}, Case{2, 40, false}, Case{3, 40, false},
                          Case{4, -1, true}, Case{5, 2, false}, Case{5, 3, true}, Case{17, 14, false},
                          Case{17, 15, true}, Case{33, 31, true}, Case{33, 30, false}, Case{34, 99, false}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", stage " << c.arrived);
        setTutorialStep(c.step);
        Common::ArrivedMaxStage = c.arrived;
        GameOverLayer* layer = open(0);
        EXPECT_EQ(layer->isDispTutorial(), c.due);
        // The dialog is put up after two seconds, so the child is looked for just past that.
        seconds(2.1);
        EXPECT_EQ(findDialog(layer) != nullptr, c.due);
        layer->removeFromParent();
    }
}

TEST_F(GameOverLayerTest, TheFirstResultLocksAllButTheOfferUntilItsDialogThenHighlightsTheShop) {
    setTutorialStep(1);
    GameOverLayer* layer = open(300);
    // The present button is left out of this list on purpose, as the offer stays open.
    for (engine::Button* button :
         {layer->getRetryButton(), layer->getShopButton(), layer->getRankingButton(), layer->getSoundButton(),
          layer->getWallButton(), layer->getTwitterButton(), layer->getLibraryButton()}) {
        EXPECT_FALSE(unlocked(button)) << button->getName();
    }
    // 1.9 and then 2.1 seconds enclose the moment the dialog appears.
    seconds(1.9);
    EXPECT_EQ(findDialog(layer), nullptr);
    seconds(0.2);
    DialogLayer* dialog = findDialog(layer);
    ASSERT_NE(dialog, nullptr);
    // Closing the last page moves the tutorial from step 1 to 2, unlocks the shop button and
    // starts its highlight, which is visible here as a running action.
    closeDialog(dialog);
    EXPECT_EQ(tutorialStep(), 2);
    EXPECT_TRUE(unlocked(layer->getShopButton()));
    EXPECT_GT(layer->getShopButton()->getNumberOfRunningActions(), 0u);
    seconds(2);
    EXPECT_FALSE(unlocked(layer->getRetryButton())); // the count-up at step 1 unlocks nothing

    tap(layer->getShopButton());
    EXPECT_EQ(shops, 1);
    // The tap on the shop opens the other buttons and ends the highlight, after a short delay.
    seconds(0.6);
    for (engine::Button* button :
         {layer->getRetryButton(), layer->getRankingButton(), layer->getSoundButton(), layer->getWallButton(),
          layer->getTwitterButton(), layer->getLibraryButton()}) {
        EXPECT_TRUE(unlocked(button)) << button->getName();
    }
    EXPECT_EQ(layer->getShopButton()->getNumberOfRunningActions(), 0u);
}

TEST_F(GameOverLayerTest, FromStepTwoTheEndOfTheCountUpOpensRetryShopAndLibrary) {
    GameOverLayer* layer = open(450);
    EXPECT_FALSE(unlocked(layer->getRetryButton()));
    framesUntilCounted(layer);
    // The end of the count does not unlock in the same frame; the buttons follow within the next
    // 0.2 seconds.
    EXPECT_FALSE(unlocked(layer->getShopButton()));
    seconds(0.2);
    for (engine::Button* button :
         {layer->getRetryButton(), layer->getShopButton(), layer->getLibraryButton()}) {
        EXPECT_TRUE(unlocked(button)) << button->getName();
        EXPECT_TRUE(button->isPressZoomEnabled());
    }
}

TEST_F(GameOverLayerTest, RetryAtTheRetryStepOfTheTutorialMovesItOnAndTheLayerGoes) {
    setTutorialStep(3);
    GameOverLayer* layer = open(0);
    // A score of zero is counted in one frame after the first second, so by now the retry button
    // has been unlocked.
    seconds(1.3);
    tap(layer->getRetryButton());
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(tutorialStep(), 4);
    // A second tap while the layer is leaving must not start another game.
    tap(layer->getRetryButton());
    EXPECT_EQ(retries, 1);
    seconds(1.6);
    EXPECT_EQ(layer->getParent(), nullptr);
}

// The saved count goes up by one per result, and at 3 or more the button slides in and the count
// returns to 0. It does so only with a stage count above 2; below that the count just goes on, as
// from 7 to 8. Saved 7 at stage count 3 slides too, so the test is "at least" and not "a multiple
// of".
TEST_F(GameOverLayerTest, ThePresentButtonSlidesInOnEveryNthResultOnceTheStageCountPassesTwo) {
    setMovieBoostCount(3);
    struct Case {
        int maxStage;
        int savedCount;
        bool slides;
        int countAfter;
    };
    for (const Case& c : {Case{3, 0, false, 1}, Case{3, 2, true, 0}, Case{2, 2, false, 3},
                          Case{2, 7, false, 8}, Case{3, 7, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "stage count " << c.maxStage << ", saved " << c.savedCount);
        Common::MaxStage = c.maxStage;
        UDManager::setDataInt(UDManager::MovieBoostCountKey, c.savedCount);
        GameOverLayer* layer = open(0);
        const float startX = layer->getPresentButton()->getPositionX();
        seconds(2.2);
        EXPECT_EQ(UDManager::getDataInt(UDManager::MovieBoostCountKey, 0), c.countAfter);
        // Sliding in moves the button 125 points to the left of where it started.
        EXPECT_FLOAT_EQ(layer->getPresentButton()->getPositionX(), c.slides ? startX - 125 : startX);
        layer->removeFromParent();
    }
}

TEST_F(GameOverLayerTest, TheSoundButtonFlipsTheSwitchItsPictureAndTheCachedSwitch) {
    GameOverLayer* layer = open(0);
    seconds(1.1);
    EXPECT_EQ(layer->getSoundButton()->getNormalPictureName(), "sound_on_normal.png");
    tap(layer->getSoundButton());
    // Read with a default of 1, so the sound counts as on while nothing has been saved.
    EXPECT_EQ(UDManager::getDataInt(UDManager::PlaySoundKey, 1), 0);
    EXPECT_FALSE(UDManager::shareUDManager()->playSound);
    EXPECT_EQ(layer->getSoundButton()->getNormalPictureName(), "sound_off_normal.png");
    tap(layer->getSoundButton());
    EXPECT_TRUE(UDManager::shareUDManager()->playSound);
    EXPECT_EQ(layer->getSoundButton()->getNormalPictureName(), "sound_on_normal.png");
}

// The desktop's M key flips the same saved switch (SoundManager::soundOnOffChange) from outside the
// screen; mixed in any order with the button, the picture shows the switch after every flip.
TEST_F(GameOverLayerTest, TheSoundButtonsPictureFollowsTheSwitchFromTheKeyAndFromTheButton) {
    GameOverLayer* layer = open(0);
    seconds(1.1);
    enum class Source { Key, Button };
    struct Case {
        Source source;
        const char* picture;
    };
    // The order matters: all flips act on one screen that starts with the sound on, so the
    // expected pictures simply alternate, whichever source made the flip.
    for (const Case& c :
         {Case{Source::Key, "sound_off_normal.png"}, Case{Source::Button, "sound_on_normal.png"},
          Case{Source::Button, "sound_off_normal.png"}, Case{Source::Key, "sound_on_normal.png"},
          Case{Source::Key, "sound_off_normal.png"}, Case{Source::Button, "sound_on_normal.png"}}) {
        SCOPED_TRACE(c.source == Source::Key ? "key" : "button");
        if (c.source == Source::Key) {
            SoundManager::soundOnOffChange();
            // The key's path does not touch the screen, which needs a frame to notice the new
            // state.
            step();
        } else {
            tap(layer->getSoundButton());
        }
        EXPECT_EQ(layer->getSoundButton()->getNormalPictureName(), c.picture);
        const bool on = UDManager::getDataInt(UDManager::PlaySoundKey, 1) != 0;
        // The saved switch is checked as well, so a picture that merely alternates by itself would
        // not pass.
        EXPECT_EQ(on, std::string(c.picture) == "sound_on_normal.png");
    }
}

TEST_F(GameOverLayerTest, ShopAndLibraryHandOverAtOnceAndFadeTheResultAway) {
    GameOverLayer* layer = open(0);
    framesUntilCounted(layer);
    // Gives the library button time to unlock after the count, or the tap would be ignored.
    seconds(0.2);
    tap(layer->getLibraryButton());
    EXPECT_EQ(libraries, 1);
    // Opening the library takes the badge away at once, before the fade.
    EXPECT_FALSE(layer->getPictureNewBadge()->isVisible());
    seconds(0.6);
    // Fully faded but still a child of the scene, unlike after a retry, where the layer removes
    // itself.
    EXPECT_EQ(layer->getDisplayedOpacity(), 0);
    EXPECT_EQ(layer->getParent(), scene.get()); // kept for the way back
}

} // namespace
