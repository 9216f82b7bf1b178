/*
 * Drives the desktop host through the game's native entry points for ads, sharing, rankings,
 * analytics, alerts and videos, and checks what the host then shows, counts, answers and writes to
 * its files. A test starts with the default host installed and its log removed; one that needs
 * other settings installs the host again. Launcher calls change the host's state at once, while
 * clicks and timed closings need stepped frames. Alert answers and video events start on worker
 * threads and arrive through the main-thread queue, so those tests run frames until a condition
 * holds. Saved boards and logs are read back from disk.
 */
#include "HostFixture.h"
#include "core/GameManager.h"
#include "desktop/host/LinkOpener.h"
#include "engine/base/Random.h"
#include "native/ADFMovieReward.h"
#include "native/AlertViewManager.h"
#include "native/AnalyticsSdk.h"
#include "native/NativeCodeLauncher.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace {

using host_testing::HostFixture;

class DesktopHostTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        launcher().setAdJson(AdJson{}); // made here, if not before, so its first call is not the test's
        // Tests here compare the whole log or its exact number of lines, so whatever set-up wrote
        // must go. Removing a file that does not exist is no error for this call.
        std::filesystem::remove(dir / "host" / DesktopHost::HostLogFile);
    }
    static NativeCodeLauncher& launcher() { return *NativeCodeLauncher::getInstance(); }
};

// The expected split is worked out by replaying the random numbers: the same seed is set twice,
// first to count here how many draws fall to AdMob, then for the launcher's own draws. This holds
// only while the launcher takes one draw per interstitial shown and none for a request it skips.
TEST_F(DesktopHostTest, InterstitialsShowOnEveryNthRequestFromTheDrawnNetwork) {
    struct Case {
        const char* name;
        int dispCount;
        std::vector<float> rates;
        int total;        // the draw runs over 0 … total
        float admobBelow; // AdMob when the draw is below this
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A draw equal to the limit is not below it: with the one entry 30, a draw of 29 goes to AdMob
    // and a draw of 30 to Ad Generation. An empty list is expected to behave like 50 out of 100.
    // NaN rates leave a total of 0, and as 0 is not below 0, Ad Generation gets every request.
    const std::vector<Case> cases = {
        {"every request, 100 / 0", 0, {100, 0}, 100, 100},
        {"every request, 0 / 100", 1, {0, 100}, 100, 0},
        {"every third, 50 / 50", 3, {50, 50}, 100, 50},
        {"one entry", 1, {30}, 30, 30},
        {"empty", 3, {}, 100, 50},
        {"NaN", 1, {nan, nan}, 0, 0},
    };
    // A multiple of 3, so that any 303 requests in a row hold exactly 101 third ones, wherever a
    // count carried over from an earlier case happens to stand.
    constexpr int kRequests = 303;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The totals below are compared as absolute numbers, so each case needs a host whose
        // counts start at zero.
        install(HostSettings{});
        AdJson record;
        record.interstitialDispCount = c.dispCount;
        record.interstitialRates = c.rates;
        launcher().setAdJson(record);
        // A count of 0 or 1 shows one at every request; a count of 3 gives 303 / 3 = 101.
        int shows = c.dispCount <= 1 ? kRequests : kRequests / c.dispCount;
        engine::Random::shared().seed(4242);
        int admob = 0;
        for (int i = 0; i < shows; ++i) {
            // The comparison adds 1 for a draw that AdMob wins and 0 for any other.
            admob += static_cast<float>(engine::Random::shared().uniformInt(0, c.total)) < c.admobBelow;
        }
        // Back to the same seed, so the launcher meets the very numbers counted above. Any other
        // use of the shared generator between here and the end of the loop would shift the
        // sequence and break the comparison.
        engine::Random::shared().seed(4242);
        for (int i = 0; i < kRequests; ++i) {
            launcher().showInterstitial();
        }
        EXPECT_EQ(host().interstitialsShown("AdMob"), admob);
        EXPECT_EQ(host().interstitialsShown("Ad Generation"), shows - admob);
    }
}

// Both ways out are tried, one on each network: waiting with AdMob, a click with Ad Generation.
TEST_F(DesktopHostTest, AnInterstitialClosesAfterTwoSecondsOrOnAClick) {
    launcher().showAdmobInterstitial();
    EXPECT_TRUE(host().isInterstitialShown());
    step(60);
    EXPECT_TRUE(host().isInterstitialShown());
    // 60 + 61 = 121 frames, one more than two seconds at sixty a second, which keeps the check off
    // the exact limit where rounding of the summed frame times could decide it.
    step(61);
    EXPECT_FALSE(host().isInterstitialShown());

    launcher().showADGInterstitial();
    controller().queueTouch(engine::TouchPhase::Began, 0, {320, 500});
    controller().queueTouch(engine::TouchPhase::Ended, 0, {320, 500});
    // One frame delivers both queued halves of the click, the press and the release.
    step();
    EXPECT_FALSE(host().isInterstitialShown());
}

// The dispatcher is emptied while the host is installed. A host that registered its listener once,
// at installation, would be deaf from then on and its interstitial could not be clicked away.
TEST_F(DesktopHostTest, TheHostStillHearsClicksAfterTheGameRemovedEveryListener) {
    controller().getEventDispatcher().removeAllEventListeners();
    step();
    launcher().showAdmobInterstitial();
    controller().queueTouch(engine::TouchPhase::Began, 0, {320, 500});
    controller().queueTouch(engine::TouchPhase::Ended, 0, {320, 500});
    step();
    EXPECT_FALSE(host().isInterstitialShown());
}

// Switching ads off removes the drawing and nothing else: the banner's network is still
// remembered, the interstitial still counted and the calls still logged, so the game's behaviour
// can be followed without the placeholders.
TEST_F(DesktopHostTest, WithoutAdsNothingIsDrawnButEveryCallIsLogged) {
    HostSettings settings;
    settings.showAds = false;
    install(settings);
    launcher().initAdmobBanner();
    // This flag picks the network that showRectangle turns to, which is why the log holds
    // showAdmobRectangle.
    GameManager::getInstance()->admobRectangle = true;
    launcher().showRectangle(true);
    launcher().showADGInterstitial();
    EXPECT_EQ(host().bannerNetwork(), "AdMob");
    EXPECT_FALSE(host().isRectangleShown());
    EXPECT_FALSE(host().isInterstitialShown());
    EXPECT_EQ(host().interstitialsShown("Ad Generation"), 1);
    EXPECT_EQ(loggedMethods(),
              (std::vector<std::string>{"initAdmobBanner", "showAdmobRectangle", "showADGInterstitial"}));
}

TEST_F(DesktopHostTest, OnlyHttpsLinksAreOpenedOrShared) {
    struct Case {
        const char* url;
        bool https;
    };
    for (const Case& c :
         {Case{"https://example.com/share", true}, Case{"https://example.com", true},
          Case{"http://example.com/", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"https://", false}, Case{"example.com", false},
          Case{"https://exa mple.com", false}, Case{"; rm -rf ~", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isHttpsLink(c.url), c.https);
        AdJson record;
        record.shareURL = c.url;
        launcher().setAdJson(record);
        launcher().sendTwitter();
        std::vector<rapidjson::Document> lines = jsonLines(DesktopHost::HostLogFile);
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // logged. The log grows from case to case, and its last line belongs to the call just
        // made.
        ASSERT_FALSE(lines.empty());
        const rapidjson::Document& last = lines.back();
        EXPECT_STREQ(last["method"].GetString(), "shareTwitter");
        EXPECT_EQ(std::string(last["arguments"][1].GetString()), c.https ? c.url : "");
    }
}

// The best score, stage and eaten count are kept independently, so they may come from different
// submissions. Since 7 and 12 share no factor, (i * 7) % 12 takes each value from 0 to 11 once, in
// mixed order: the top score of 11000 comes at i = 5, the top stage 6 first at i = 3, and the top
// count 40 at i = 0.
TEST_F(DesktopHostTest, RankingSubmissionsKeepTheBestOfEachKindAndAddNoGame) {
    for (int i = 0; i < 12; ++i) {
        launcher().sendRanking(1000.0 * ((i * 7) % 12), 3 + i % 4, 40 - i);
    }
    launcher().sendRanking(1e30, 2, 1); // held inside the 64-bit range
    const Leaderboard& board = host().leaderboard();
    // 1e30 is far beyond the largest 64-bit integer, about 9.2e18, and is held at that limit. Its
    // low stage 2 and count 1 must not replace the better ones.
    EXPECT_EQ(board.best().score, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(board.best().stage, 6);
    EXPECT_EQ(board.best().eaten, 40);
    EXPECT_TRUE(board.empty()) << "the kept games are the games played, not the high scores submitted";

    // A second board built from the same file shows that the bests were saved at submission,
    // without waiting for the host to be uninstalled.
    Leaderboard reread(dir / "host" / DesktopHost::LeaderboardFile);
    EXPECT_EQ(reread.best().score, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(reread.best().stage, 6);

    launcher().showRanking(5000, 4, 30);
    EXPECT_TRUE(host().isLeaderboardShown());
    controller().queueTouch(engine::TouchPhase::Began, 0, {100, 100});
    controller().queueTouch(engine::TouchPhase::Ended, 0, {100, 100});
    step();
    EXPECT_FALSE(host().isLeaderboardShown());
}

TEST_F(DesktopHostTest, FinishedGamesKeepTheTenBestAndTheLatestGamesRankIsSaved) {
    struct Game {
        double score;
        int stage;
        int eaten;
        int rank;
    };
    // Scores 100, 700, 200, ... : each rank is counted among the games kept when it finished.
    const Game games[] = {{100.9, 1, 10, 1}, {700, 3, 70, 1}, {200, 1, 20, 2}, {700, 2, 71, 1},
                          {50, 1, 5, 5},     {300, 2, 30, 3}, {400, 2, 40, 3}, {500, 2, 50, 3},
                          {600, 3, 60, 3},   {800, 4, 80, 1}, {10, 1, 1, 11},  {900, 4, 90, 1},
                          {20, 1, 2, 11},    {650, 3, 65, 5}};
    // The rank is one more than the number of kept games with a strictly higher score. The second
    // 700 therefore ranks 1 beside the first, the 10 finds ten better games and ranks 11, and 650
    // comes behind 900, 800, 700 and 700 and ranks 5. A game ranked 11 is not kept, yet its rank
    // is saved.
    for (const Game& game : games) {
        SCOPED_TRACE(game.score);
        host().recordGame(game.score, game.stage, game.eaten);
        EXPECT_EQ(UDManager::getDataInt(UDManager::SelfRankKey, 0), game.rank);
    }
    // The board in memory and one read afresh from the file have to pass the same checks.
    for (const Leaderboard& board :
         {host().leaderboard(), Leaderboard(dir / "host" / DesktopHost::LeaderboardFile)}) {
        ASSERT_EQ(board.top().size(), Leaderboard::kTopCount);
        std::vector<std::int64_t> scores;
        for (const Leaderboard::Entry& kept : board.top()) {
            scores.push_back(kept.score);
            // Each game with its own counts, as it was played.
            EXPECT_TRUE(std::any_of(std::begin(games), std::end(games), [&](const Game& game) {
                // Scores lose their fraction when they are stored, as 100.9 becomes 100, so the
                // played score is cut the same way before it is compared.
                return static_cast<std::int64_t>(game.score) == kept.score && game.stage == kept.stage &&
                       game.eaten == kept.eaten;
            })) << kept.score;
            EXPECT_EQ(kept.date.size(), 10u) << kept.date;
        }
        EXPECT_EQ(scores, (std::vector<std::int64_t>{900, 800, 700, 700, 650, 600, 500, 400, 300, 200}));
        EXPECT_EQ(board.top()[2].stage, 3) << "equal scores in the order they were played";
        EXPECT_EQ(board.top()[3].stage, 2);
    }
}

// The host is taken down before the file is replaced, because it reads its board at installation
// and a running one would go on with the board it already holds.
TEST_F(DesktopHostTest, ABoardSavedBeforeGamesHadDatesIsKeptWhole) {
    uninstallDesktopHost();
    {
        // The inner block closes the stream, which flushes the text to disk before the new host
        // reads it.
        std::ofstream old(dir / "host" / DesktopHost::LeaderboardFile);
        old << R"({"best":{"score":418,"stage":2,"eaten":71},)"
               R"("top":[{"score":418,"stage":2,"eaten":71},{"score":113,"stage":1,"eaten":23}]})";
    }
    install(HostSettings{});
    host().recordGame(200, 1, 12);
    // 200 lies between the old 418 and 113, so the loaded games do count for the rank.
    EXPECT_EQ(UDManager::getDataInt(UDManager::SelfRankKey, 0), 2);
    Leaderboard reread(dir / "host" / DesktopHost::LeaderboardFile);
    EXPECT_EQ(reread.best().score, 418);
    EXPECT_EQ(reread.best().eaten, 71);
    ASSERT_EQ(reread.top().size(), 3u);
    EXPECT_EQ(reread.top()[0].score, 418);
    EXPECT_EQ(reread.top()[0].eaten, 71);
    // An entry without a date is read with an empty one and not dropped.
    EXPECT_EQ(reread.top()[0].date, "");
    EXPECT_EQ(reread.top()[1].score, 200);
    EXPECT_EQ(reread.top()[2].score, 113);
}

TEST_F(DesktopHostTest, ScreensAndEventsGoToTheAnalyticsFile) {
    launcher().sendScreenTracking("リザルト");
    launcher().sendEventTracking("強化", "体の大きさ Lv.12", 12.7, "ショップ");
    launcher().sendScreenTracking("Library");
    std::vector<rapidjson::Document> lines = jsonLines(DesktopHost::AnalyticsFile);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_STREQ(lines[0]["kind"].GetString(), "screen");
    EXPECT_STREQ(lines[0]["name"].GetString(), "リザルト");
    EXPECT_STREQ(lines[1]["kind"].GetString(), "event");
    EXPECT_STREQ(lines[1]["category"].GetString(), "強化");
    EXPECT_STREQ(lines[1]["action"].GetString(), "体の大きさ Lv.12");
    // The fraction is cut, not rounded: 12.7 is logged as 12.
    EXPECT_EQ(lines[1]["value"].GetInt(), 12);
    EXPECT_STREQ(lines[2]["name"].GetString(), "Library");
    for (const rapidjson::Document& line : lines) {
        EXPECT_TRUE(line.HasMember("time") && line["time"].IsString());
    }
}

// The key is masked down to its last four characters before it reaches the log, enough to tell
// keys apart without storing one.
TEST_F(DesktopHostTest, TheNotificationIsLoggedWithItsFireTimeAndTheAnalyticsKeyIsNot) {
    launcher().setLocalNotification();
    AnalyticsSdk::start("42", "0123456789abcdef0123456789abcdef");
    std::vector<rapidjson::Document> lines = jsonLines(DesktopHost::HostLogFile);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_STREQ(lines[0]["method"].GetString(), "showLocalNotification");
    EXPECT_STREQ(lines[0]["arguments"][0].GetString(), NativeCodeLauncher::LocalNotificationMessage);
    // Three days: 3 * 24 * 3600 = 259200 seconds.
    EXPECT_EQ(lines[0]["arguments"][1].GetInt(), 259200);
    // Reads the time as UTC with timegm; mktime would apply the local zone, and a daylight-saving
    // change within the three days would then shift the difference by an hour. Parsing stops after
    // the seconds, so whatever follows them in the text is ignored.
    auto secondsOf = [](const char* iso) {
        std::tm utc{};
        strptime(iso, "%Y-%m-%dT%H:%M:%S", &utc);
        return static_cast<long>(timegm(&utc));
    };
    long ahead = secondsOf(lines[0]["fireTime"].GetString()) - secondsOf(lines[0]["time"].GetString());
    EXPECT_GE(ahead, 259200); // the log's time is cut to the second, the fire time taken a moment later
    EXPECT_LE(ahead, 259201);
    std::string started = lines[1]["arguments"][1].GetString();
    EXPECT_EQ(started, "****************************cdef");
}

TEST_F(DesktopHostTest, ScriptedAlertAnswersComeFromAnotherThreadOnTheMainThread) {
    struct Case {
        AlertAnswer script;
        int count;
        std::vector<int> answers;
    };
    // The automatic script takes the second button at the fourth of these six alerts and the first
    // at the others, so a retry loop meets a cancel as well. Asking for the second button of an
    // alert that has just one falls back to button 0.
    for (const Case& c :
         {Case{AlertAnswer::Automatic, 2, {0, 0, 0, 1, 0, 0}}, Case{AlertAnswer::Second, 2, {1, 1}},
          Case{AlertAnswer::First, 2, {0, 0}}, Case{AlertAnswer::Second, 1, {0}}}) {
        HostSettings settings;
        settings.alertAnswer = c.script;
        install(settings);
        std::vector<int> answers;
        std::thread::id mainThread = std::this_thread::get_id();
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            // The callback holds references to locals of this loop, so each alert is waited for
            // before the next one opens and before those locals go out of scope.
            AlertViewManager::getInstance()->showAlertView(
                "", "必要データのダウンロードに失敗しました",
                [&](AlertViewManager::ButtonType b) {
                    EXPECT_EQ(std::this_thread::get_id(), mainThread);
                    answers.push_back(b);
                },
                static_cast<AlertViewManager::ButtonCount>(c.count), "再試行", "キャンセル");
            // The alert is up as soon as the call returns, before any frame, and is gone by the
            // time its answer has been heard.
            EXPECT_TRUE(host().isAlertShown());
            ASSERT_TRUE(runUntil([&] { return answers.size() == i + 1; }));
            EXPECT_FALSE(host().isAlertShown());
        }
        EXPECT_EQ(answers, c.answers);
    }
}

/// Reacts to the video SDK as the offer does: the frame loop stops while a video plays and runs again
/// however the video ends.
class VideoProbe : public Adfurikun::ADFMovieRewardDelegate {
public:
    void prepareSuccess(const char*) override { heard += "prepared "; }
    void startPlaying(const char*, const char*) override {
        heard += "start ";
        // The controller is both paused and stopped, and resume() has to undo both; with just one
        // undone, one of the two checks at the end of the video test would fail.
        engine::SceneController::shared().pause();
        engine::SceneController::shared().stopAnimation();
    }
    // Does not set `ended`, because a video that plays through is followed by a close notice, and
    // waiting must go on until that one.
    void finishedPlaying(const char*) override {
        heard += "finished ";
        resume();
    }
    void failedPlaying(const char*) override {
        heard += "failed ";
        resume();
        ended = true;
    }
    void adClose(const char*) override {
        heard += "close ";
        resume();
        ended = true;
    }
    // Also runs when nothing was stopped: a video that fails before starting has not paused the
    // loop, and a finished one resumes at the finish and again at the close.
    static void resume() {
        engine::SceneController::shared().resume();
        engine::SceneController::shared().startAnimation();
    }
    std::string heard;
    bool ended = false;
};

TEST_F(DesktopHostTest, EveryScriptedVideoOutcomeEndsWithTheFrameLoopRunning) {
    struct Case {
        VideoOutcome outcome;
        bool prepared;
        std::string heard;
    };
    const char* appId = "0123456789abcdef01234567";
    for (const Case& c :
         {Case{VideoOutcome::Ok, true, "start finished close "}, Case{VideoOutcome::None, false, "failed "},
          Case{VideoOutcome::Fail, true, "start failed "}, Case{VideoOutcome::Close, true, "start close "}}) {
        SCOPED_TRACE(c.heard);
        HostSettings settings;
        settings.video = c.outcome;
        install(settings);
        // The probe lives on this loop's stack while the SDK holds a plain pointer to it, so it
        // has to be detached before the end of the case.
        VideoProbe probe;
        Adfurikun::ADFMovieReward::initializeWithAppID(appId);
        Adfurikun::ADFMovieReward::setDelegate(appId, &probe);
        EXPECT_EQ(Adfurikun::ADFMovieReward::isPrepared(appId), c.prepared);
        Adfurikun::ADFMovieReward::play(appId);
        EXPECT_TRUE(probe.heard.empty() ||
                    probe.heard == "prepared "); // nothing arrives on the caller's thread
        ASSERT_TRUE(runUntil([&] { return probe.ended && !host().isVideoPlaying(); }));
        // Two more frames give a surplus notice the chance to show up in `heard`.
        step(2);
        Adfurikun::ADFMovieReward::detachDelegate(appId);
        uninstallDesktopHost(); // waits for the workers: every call-back is posted by now
        // Delivers what the workers posted while the probe still exists.
        engine::MainThreadQueue::shared().runPending();
        install(HostSettings{});
        // Prepared notices come from initialisation (a worker) and from setDelegate, at any time.
        std::string heard = probe.heard;
        bool prepared = false;
        // Takes the notices out wherever they fell, nine characters with the blank: "start
        // prepared finished close " becomes "start finished close ". The rest can then be compared
        // in strict order.
        for (std::size_t at; (at = heard.find("prepared ")) != std::string::npos;) {
            heard.erase(at, 9);
            prepared = true;
        }
        EXPECT_EQ(prepared, c.prepared);
        EXPECT_EQ(heard, c.heard);
        EXPECT_TRUE(controller().isAnimating());
        EXPECT_FALSE(controller().isPaused());
    }
}

// The delegate is detached before a single frame has run, so notices already on their way must be
// dropped at delivery. Uninstalling waits for the workers and runPending then empties the queue,
// so nothing can still arrive after the check.
TEST_F(DesktopHostTest, ADetachedDelegateHearsNothingMore) {
    VideoProbe probe;
    const char* appId = "app";
    Adfurikun::ADFMovieReward::setDelegate(appId, &probe);
    Adfurikun::ADFMovieReward::play(appId);
    Adfurikun::ADFMovieReward::detachDelegate(appId);
    uninstallDesktopHost();
    engine::MainThreadQueue::shared().runPending();
    install(HostSettings{});
    EXPECT_EQ(probe.heard, "");
}

TEST(HostSettingsTest, OptionWordsNameTheirChoices) {
    EXPECT_EQ(alertAnswerNamed("first"), AlertAnswer::First);
    EXPECT_EQ(alertAnswerNamed("second"), AlertAnswer::Second);
    EXPECT_EQ(videoOutcomeNamed("ok"), VideoOutcome::Ok);
    EXPECT_EQ(videoOutcomeNamed("none"), VideoOutcome::None);
    EXPECT_EQ(videoOutcomeNamed("fail"), VideoOutcome::Fail);
    EXPECT_EQ(videoOutcomeNamed("close"), VideoOutcome::Close);
    // The match is exact: a capital letter, a longer word that begins with a valid one, or a
    // leading blank gives no value, and neither does an empty word.
    for (const char* word : {"", "First", "third", "okay", " ok"}) {
        EXPECT_FALSE(alertAnswerNamed(word).has_value()) << word;
        EXPECT_FALSE(videoOutcomeNamed(word).has_value()) << word;
    }
}

} // namespace
