/*
 * Checks how a rewarded-video offer is priced, ends and pays, first alone in a scene and then
 * opened from the result layer. The tests act through taps, simulated time or direct calls to the
 * offer's playback methods, then read callback counters and the shared values in Common.
 * Common::BreakBlockCount links the two layers: a reward is left there as a pending amount, and
 * the result layer counts that amount into the stored points until it reaches zero. The app id and
 * the video outcome have to be set before an offer is opened.
 */
#include "menus/MovieAdLayer.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MenusFixture.h"
#include "menus/GameOverLayer.h"

namespace {

class MovieAdLayerTest : public menus_testing::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Common::watchMovieRatio = 2.5;
        MovieAdLayer::setMovieRewardAppId("0123456789abcdef01234567");
        useVideo(VideoOutcome::Ok);
    }
    void TearDown() override {
        MovieAdLayer::setMovieRewardAppId("");
        MenusFixture::TearDown();
    }
    // Can be called again within a test to change how the next video ends. Ads stay switched off
    // in each configuration it installs.
    void useVideo(VideoOutcome outcome) {
        HostSettings settings;
        settings.video = outcome;
        settings.showAds = false;
        installHost(settings);
    }
    // The score is set before the offer joins the scene, and the reward is that score times the
    // 2.5 set in SetUp: 1000 gives 2500. Tests still ask the returned pointer for its parent after
    // the offer has left the scene, so it is passed through keep() instead of relying on the local
    // reference, which ends here.
    MovieAdLayer* open(double score) {
        engine::Ref<MovieAdLayer> offer = MovieAdLayer::create();
        EXPECT_TRUE(offer);
        offer->setGetPoint(score);
        offer->closedCallback = [this] { ++closes; };
        offer->rewardCallback = [this] {
            ++rewards;
            // Copies the pending amount at the moment of the callback, which shows that the reward
            // is already in place when the listener runs.
            rewardSeen = Common::BreakBlockCount;
        };
        scene->addChild(offer);
        return keep(offer);
    }
    bool gone(const MovieAdLayer* offer) const { return offer->getParent() == nullptr; }

    int closes = 0;
    int rewards = 0;
    // Starts at a value no reward can have, so a callback that never ran is not mistaken for a
    // reward of 0.
    double rewardSeen = -1;
};

TEST_F(MovieAdLayerTest, TheOfferShowsTheTrimmedRewardAndGrantsTheUnroundedOne) {
    struct Case {
        double score;
        double reward;
    };
    // 4321 x 2.5 = 10802.5 has a fraction, which must survive in MovieAdRewardPoint even though
    // the text is shortened. The last case does the same for a value far too large to be written
    // out in full.
    for (const Case& c : {Case{0, 0}, Case{4321, 10802.5}, Case{1e21 / 3, 2.5e21 / 3}}) {
        SCOPED_TRACE(c.score);
        MovieAdLayer* offer = open(c.score);
        EXPECT_DOUBLE_EQ(Common::MovieAdRewardPoint, c.reward);
        EXPECT_EQ(offer->getHighPointText()->getString(), Common::digitOmission(c.reward, true));
        offer->removeFromParent();
    }
}

TEST_F(MovieAdLayerTest, TheVideoButtonWaitsASecondAndDoesNothingWhileTheResultIsCounting) {
    MovieAdLayer* offer = open(100);
    EXPECT_FALSE(offer->getMovieAdButton()->isEnabled());
    EXPECT_EQ(offer->getMovieAdButton()->getOpacity(), 128);
    // 0.9 s and then 0.2 s more put the two checks on either side of the one-second wait.
    seconds(0.9);
    EXPECT_FALSE(isLive(offer->getMovieAdButton()));
    seconds(0.2);
    ASSERT_TRUE(isLive(offer->getMovieAdButton()));
    // A non-zero amount means the result is still being counted. A tap must then be ignored
    // without using up the button, so that the same button works once the amount is back at 0.
    Common::BreakBlockCount = 10;
    tap(offer->getMovieAdButton());
    EXPECT_TRUE(isLive(offer->getMovieAdButton()));
    EXPECT_FALSE(host().isVideoPlaying());
    Common::BreakBlockCount = 0;
    tap(offer->getMovieAdButton());
    EXPECT_FALSE(isLive(offer->getMovieAdButton()));
}

TEST_F(MovieAdLayerTest, EveryWayTheVideoEndsGrantsTheRewardOnceAndGivesTheFramesBack) {
    for (VideoOutcome outcome :
         {VideoOutcome::Ok, VideoOutcome::None, VideoOutcome::Fail, VideoOutcome::Close}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        useVideo(outcome);
        // The counters and the pending amount carry over between rounds, so they are cleared to
        // let each outcome be checked against exactly one reward.
        rewards = closes = 0;
        Common::BreakBlockCount = 0;
        MovieAdLayer* offer = open(1000);
        seconds(1.1);
        tap(offer->getMovieAdButton());
        ASSERT_TRUE(runUntil([&] { return gone(offer); }));
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(closes, 0);
        EXPECT_DOUBLE_EQ(rewardSeen, 2500);
        // Playing a video stops the frame loop. Whatever the outcome, the loop must be running and
        // not paused afterwards, or the game would stay frozen.
        EXPECT_TRUE(controller().isAnimating());
        EXPECT_FALSE(controller().isPaused());
        EXPECT_FALSE(host().isVideoPlaying());
        // Another second gives a late second ending the chance to pay again, which would show up
        // as a count of 2.
        seconds(1);
        EXPECT_EQ(rewards, 1);
    }
}

TEST_F(MovieAdLayerTest, BackEndsTheOfferOnceWithoutTheRewardAndLateCallsChangeNothing) {
    MovieAdLayer* offer = open(1000);
    tap(offer->getBackButton());
    // The first tap decides how the offer ends. The second tap and the close report that follows
    // arrive while the offer is still leaving, and must neither repeat the callback nor turn the
    // ending into a rewarded one.
    tap(offer->getBackButton());
    offer->adClose(MovieAdLayer::getMovieRewardAppId().c_str());
    seconds(0.8);
    EXPECT_TRUE(gone(offer));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Common::BreakBlockCount, 0);

    MovieAdLayer* failing = open(1000);
    // Here the failure decides, and a failure pays. The counters are not reset from the first
    // half, so one reward belongs to this offer and the one close to the earlier offer.
    failing->failedPlaying("");
    failing->adClose("");
    failing->selfDelete(false);
    seconds(0.8);
    EXPECT_TRUE(gone(failing));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(MovieAdLayerTest, AVideoClosedBeforeItsEndStillRestartsTheFrameLoop) {
    MovieAdLayer* offer = open(1000);
    // Playback is driven by hand so that the state between start and close can be checked: no
    // frames run until adClose() brings the loop back.
    offer->startPlaying("", "network");
    EXPECT_FALSE(controller().isAnimating());
    offer->adClose("");
    EXPECT_TRUE(controller().isAnimating());
    EXPECT_FALSE(controller().isPaused());
    seconds(0.8);
    EXPECT_TRUE(gone(offer));
    EXPECT_EQ(rewards, 1);
}

/// The result layer with the offer open over it.
class ResultWithOfferTest : public MovieAdLayerTest {
protected:
    void SetUp() override {
        MovieAdLayerTest::SetUp();
        setTutorialStep(12);
        Common::MaxStage = 3;
        Common::ArrivedMaxStage = 3;
        setMovieBoostCount(1);
        gm().fromGame = true;
    }
    // The score goes into BreakBlockCount as the amount still to be counted, and the points are
    // those already banked. Both are set before the layer is created.
    GameOverLayer* result(double score, double points) {
        Common::BreakBlockCount = score;
        UDManager::setPoint(points);
        engine::Ref<GameOverLayer> layer = GameOverLayer::create();
        layer->movieRewardCallback = [this] { ++hudRewards; };
        scene->addChild(layer, 4);
        return keep(layer);
    }
    // Looks through the direct children. The tests also use a null result as the sign that the
    // offer has ended.
    MovieAdLayer* offerOf(const GameOverLayer* layer) const {
        for (const engine::Ref<engine::Node>& child : layer->getChildren()) {
            if (auto* offer = dynamic_cast<MovieAdLayer*>(child.get())) {
                return offer;
            }
        }
        return nullptr;
    }
    void frames(int count, double dt) {
        for (int i = 0; i < count; ++i) {
            controller().stepFrame(dt);
        }
    }
    // Presses in one frame and releases in the next, both of length dt, so a tap costs two frames
    // at the rate under test. The position is read once, so the release lands where the press did
    // even if the node moves in between.
    void tapAtRate(const engine::Node* node, double dt) {
        const engine::Vec2 at = centreOf(node);
        controller().queueTouch(engine::TouchPhase::Began, ++touchId, at);
        controller().stepFrame(dt);
        controller().queueTouch(engine::TouchPhase::Ended, touchId, at);
        controller().stepFrame(dt);
    }

    int hudRewards = 0;
};

TEST_F(ResultWithOfferTest, AnOfferClosedWhileTheResultCountsBanksNothingTwice) {
    for (double dt : {1.0 / 60, 0.1, 0.25}) {
        SCOPED_TRACE(dt);
        GameOverLayer* layer = result(9000, 100);
        // Rounding down and adding one covers at least 2.1 s: at 0.25 s a frame, 8.4 becomes 8 + 1
        // = 9 frames, or 2.25 s.
        frames(static_cast<int>(2.1 / dt) + 1, dt); // the present button has slid in
        tapAtRate(layer->getPresentButton(), dt);
        MovieAdLayer* offer = offerOf(layer);
        ASSERT_NE(offer, nullptr);
        tapAtRate(offer->getBackButton(), dt);
        // The count advances by frames and not by elapsed time. At 0.25 s a frame it is unfinished
        // after 9 + 4 frames (3.25 s), while at 60 frames a second it is done after about 130
        // frames (2.2 s). The slow rates therefore close the offer in mid-count, where the
        // remainder could be banked twice.
        const bool midCount = Common::BreakBlockCount != 0;
        frames(400, dt);
        EXPECT_EQ(midCount, dt > 0.05); // at full rate the count ends before the offer does
        EXPECT_EQ(offerOf(layer), nullptr);
        EXPECT_DOUBLE_EQ(UDManager::getPoint(), 9100);
        EXPECT_DOUBLE_EQ(layer->displayedPoint, 9100);
        EXPECT_EQ(Common::BreakBlockCount, 0);
        EXPECT_EQ(hudRewards, 0);
        layer->removeFromParent();
    }
}

TEST_F(ResultWithOfferTest, AWatchedVideoBanksTheRewardOnceAfterTheScore) {
    GameOverLayer* layer = result(1000, 50);
    seconds(2.2);
    ASSERT_DOUBLE_EQ(UDManager::getPoint(), 1050);
    tap(layer->getPresentButton());
    EXPECT_FLOAT_EQ(layer->getPresentButton()->getPositionX(), 1000);
    MovieAdLayer* offer = offerOf(layer);
    ASSERT_NE(offer, nullptr);
    seconds(1.1);
    tap(offer->getMovieAdButton());
    ASSERT_TRUE(runUntil([&] { return offerOf(layer) == nullptr; }));
    EXPECT_EQ(hudRewards, 1);
    EXPECT_DOUBLE_EQ(UDManager::getPoint(), 1050); // counted after a pause of 2 s
    seconds(3);
    // The reward is 2.5 times the score of 1000, not of the 1050 banked points, although the
    // pending amount had already dropped to 0 when the offer opened.
    EXPECT_DOUBLE_EQ(UDManager::getPoint(), 1050 + 2500);
    EXPECT_DOUBLE_EQ(layer->displayedPoint, 3550);
    EXPECT_EQ(Common::BreakBlockCount, 0);
    // Waits as long again to show that the reward is not counted a second time.
    seconds(3);
    EXPECT_DOUBLE_EQ(UDManager::getPoint(), 3550);
}

} // namespace
