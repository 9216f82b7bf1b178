/*
 * Runs the real splash scene against a local HTTP server and follows both configuration files from
 * download to the main scene. A valid answer is applied to the game's globals and saved in the
 * writable folder; a failed one falls back to the saved copy, and with no copy an alert offers a
 * retry or quitting. Tests queue the server's answers, call start(), which steps frames until the
 * downloads are handled, and then inspect the globals, the saved files, the pending alerts and the
 * fixture's counters. Much of that state lives in singletons, so SetUp and TearDown clear it.
 */
#include "config/SplashScene.h"

#include "TestHttpServer.h"
#include "core/Common.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"
#include "game/GameFixture.h"
#include "native/AlertViewManager.h"
#include "native/NativeCodeLauncher.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;
using Answer = TestHttpServer::Answer;

namespace {

const std::string gamePath = SplashScene::GameJsonServerPath;
const std::string adPath = SplashScene::AdJsonServerPath;

// The served values differ from the saved ones below, so the cost table alone tells where the data
// came from: four entries from 10 for the server, 7, 8, 9 for the copy.
const std::string servedGame = R"({"NormalCost": [10, 20, 30, 40], "stageReleaseRatio": [20, 25, 30],
    "share_Word": "サーバー", "shopCost": {"bodySize": 2}})";
const std::string servedAd = R"({"ad_spots": {"interstitial": {"ads": {"admob10861": {"rate": 60},
    "ad_generation10836": {"rate": 40}}}, "banner": {"ads": {"admob10837": {"rate": 55},
    "ad_generation10834": {"rate": 45}}}}})";
// Saved by an earlier start; odd spacing and Japanese text, so a byte-for-byte check means something.
const std::string savedGame = "{\"NormalCost\":[7,8,9],\n \"share_Word\": \"保存\"}\n\n";
const std::string savedAd = "{\"ad_spots\":{\"banner\":{\"ads\":{\"admob10837\":{\"rate\":70},"
                            "\"ad_generation10834\":{\"rate\":30}}}}}";

// Binary mode keeps line endings as they are, which the byte-for-byte comparisons need. A missing
// file reads as an empty string.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Answer ok(const std::string& body) {
    return {TestHttpServer::response(200, body)};
}

// The main scene and the quit action are replaced by counters, so a test can tell how often the
// splash tried to leave and by which way.
class SplashSceneTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils& files = engine::FileUtils::shared();
        savedWritablePath_ = files.getWritablePath();
        files.setWritablePath(dir.string() + "/");
        // The ad record and the pending alerts belong to singletons that outlive a test; values
        // left there could pass for the result of the next download.
        NativeCodeLauncher::getInstance()->setAdJson(AdJson{});
        AlertViewManager::getInstance()->pendingCallbacks.clear();
        // Needed although the member starts at 0, because the fault test calls SetUp again on the
        // same object for each of its combinations.
        mainScenes_ = 0;
    }
    void TearDown() override {
        // The scenes are dropped first, while the files still belong to this test's folder. Alerts
        // left open are cleared next, so no later test can answer them.
        controller().reset();
        AlertViewManager::getInstance()->pendingCallbacks.clear();
        engine::FileUtils::shared().setWritablePath(savedWritablePath_);
        GameFixture::TearDown();
    }

    SplashSettings settings(const std::string& serverUrl) {
        SplashSettings s;
        s.serverUrl = serverUrl;
        s.limits.connectTimeout = 2s;
        s.limits.totalTimeout = 1s; // a stalled body fails quickly
        // 65536 bytes is well above the normal answers and below the 100 KB body of the oversized
        // case.
        s.limits.maxBytes = 64 * 1024;
        s.limits.maxRedirects = 3;
        s.createMainScene = [this] {
            ++mainScenes_;
            return engine::Scene::create();
        };
        s.onQuit = [this] { ++quits_; };
        return s;
    }

    /// Runs the splash scene until both downloads have been handled (and the main scene is entered or
    /// an alert is open), then a few frames more. The bound only keeps a broken build from hanging.
    SplashScene* start(SplashSettings s) {
        engine::Ref<engine::Scene> scene = SplashScene::createScene(std::move(s));
        // A borrowed pointer that is valid only as long as the scene lives. settle() ends five
        // frames after the downloads, well inside the 0.5 s cross-fade, so tests may still
        // question the splash right after start().
        splash_ = static_cast<SplashScene*>(scene->getChildren().front().get());
        controller().runWithScene(scene);
        settle();
        return splash_;
    }
    void settle() {
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        // One frame runs before the first check, so the splash gets a chance to act on a start or
        // a retry before it is asked whether it is downloading. The short sleep gives the server
        // time to answer instead of spinning through frames.
        do {
            step();
            std::this_thread::sleep_for(1ms);
        } while (splash_->isDownloading() && std::chrono::steady_clock::now() < giveUp);
        step(5);
    }
    void answerAlert(AlertViewManager::ButtonType button) {
        auto& pending = AlertViewManager::getInstance()->pendingCallbacks;
        // Guards the begin() below against an empty container. An ASSERT in a helper leaves only
        // the helper, so the calling test goes on after a failure.
        ASSERT_EQ(pending.size(), 1u);
        AlertViewManager::getInstance()->onClickCallback(button, pending.begin()->first);
    }

    void save(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::vector<std::string> jsonFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            // Searches for ".json" anywhere in the name, so a leftover such as "a.json.tmp" would
            // be listed too and break the exact comparisons.
            if (entry.path().filename().string().find(".json") != std::string::npos) {
                names.push_back(entry.path().filename().string());
            }
        }
        // Directory iteration has no defined order, so the names are sorted to make the result
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestHttpServer server_;
    SplashScene* splash_ = nullptr;
    int mainScenes_ = 0;
    int quits_ = 0;
    std::string savedWritablePath_;
};

TEST_F(SplashSceneTest, BothFilesServedAreParsedSavedAndTheMainSceneIsEnteredOnceAfterTheFade) {
    server_.answer(gamePath, ok(servedGame));
    server_.answer(adPath, ok(servedAd));
    // The answers are in place before the scene starts, because the downloads run inside this
    // call.
    SplashScene* splash = start(settings(server_.url("")));

    EXPECT_TRUE(splash->isGameJsonLoaded());
    EXPECT_TRUE(splash->isAdJsonLoaded());
    // The main scene is created when the fade begins, so the count is already 1 here; the check
    // after 40 more frames shows that it is not created again.
    EXPECT_EQ(mainScenes_, 1);
    EXPECT_TRUE(AlertViewManager::getInstance()->pendingCallbacks.empty());
    EXPECT_EQ(Common::CostTable, (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(Common::StageReleaseRatioTable, (std::vector<double>{20, 25, 30}));
    EXPECT_DOUBLE_EQ(Common::shopBodySize, 2);
    const AdJson record = NativeCodeLauncher::getInstance()->getAdJson();
    EXPECT_EQ(record.shareWord, "サーバー");
    EXPECT_EQ(record.interstitialRates, (std::vector<float>{60, 40}));
    EXPECT_EQ(record.bannerRates, (std::vector<float>{55, 45}));
    // The copy must equal the body as it was sent, spacing included, not a document written out
    // again from the parsed values.
    EXPECT_EQ(readAll(dir / Common::JsonFileName), servedGame);
    EXPECT_EQ(readAll(dir / SplashScene::AdJsonFileName), servedAd);
    EXPECT_EQ(jsonFiles(), (std::vector<std::string>{"and_hanatama.json", "ridovududa_android.json"}));

    step(40); // past the 0.5 s cross-fade
    EXPECT_EQ(mainScenes_, 1);
    EXPECT_EQ(controller().getRunningScene()->getChildrenCount(), 0u) << "the main scene runs";
}

TEST_F(SplashSceneTest, EachFaultFallsBackToTheSavedCopyOrShowsOneAlertAndNeverTouchesTheCopy) {
    struct Case {
        const char* name;
        Answer game;
        Answer ad;
        bool refused = false;
    };
    // Each file is redirected to its own path, so the chain has no end and only the limit of three
    // redirects stops it.
    auto loopTo = [](const std::string& path) {
        return Answer{"HTTP/1.1 302 Found\r\nLocation: " + path + "\r\nContent-Length: 0\r\n\r\n"};
    };
    // Announces 100 bytes, sends 12 and keeps the connection open, so the one-second total timeout
    // has to end it.
    const Answer stalled{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"NormalCost", true};
    // The 8 bytes that arrive are a complete JSON object, so only the announced length of 1000
    // reveals that the body was cut short.
    const Answer truncated{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n{\"a\": 1}"};
    // Well-formed and of the right type, so nothing but its size, over 102400 bytes against a
    // limit of 65536, can cause the rejection.
    const Answer oversized = ok("{\"share_Word\": \"" + std::string(100 * 1024, 'x') + "\"}");
    // The rows up to the redirect loop fail in the transfer; the later ones arrive with status 200
    // and must be rejected for their content.
    const std::vector<Case> cases = {
        {"refused connection", {}, {}, true},
        {"404", {TestHttpServer::response(404, "{}")}, {TestHttpServer::response(404, "{}")}},
        {"500", {TestHttpServer::response(500, "{}")}, {TestHttpServer::response(500, "{}")}},
        {"stalled body", stalled, stalled},
        {"truncated body", truncated, truncated},
        {"oversized body", oversized, oversized},
        {"redirect loop", loopTo(gamePath), loopTo(adPath)},
        {"an error page with 200", ok("<html>maintenance</html>"), ok("<html>maintenance</html>")},
        {"null", ok("null"), ok("null")},
        {"an array root", ok("[]"), ok("[1, 2]")},
        {"wrong types", ok(R"({"NormalCost": [1, "2"]})"),
         ok(R"({"ad_spots": {"banner": {"ads": {"admob10837": {"rate": "50"}}}}})")},
        {"a negative price or rate", ok(R"({"shopCost": {"bodySize": -1}})"),
         ok(R"({"ad_spots": {"interstitial": {"ads": {"admob10861": {"rate": -5}}}}})")},
    };
    for (const Case& c : cases) {
        for (bool withCopy : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withCopy ? ", with a saved copy" : ", without a saved copy"));
            // Called by hand so that each combination starts with fresh globals and folder state.
            // The calls stay balanced, because the framework's own SetUp comes before the loop and
            // its TearDown after it.
            TearDown();
            SetUp();
            if (withCopy) {
                save(Common::JsonFileName, savedGame);
                save(SplashScene::AdJsonFileName, savedAd);
            }
            TestHttpServer server;
            server.answer(gamePath, c.game);
            server.answer(adPath, c.ad);
            // A port on which nothing listens makes the connection fail at once; the answers given
            // to the server are not asked for in that case.
            const std::string url =
                c.refused ? "http://127.0.0.1:" + std::to_string(unusedLocalPort()) : server.url("");
            SplashScene* splash = start(settings(url));

            const auto& pending = AlertViewManager::getInstance()->pendingCallbacks;
            // The fallback must load the copy's values and leave its bytes unchanged, since a bad
            // answer written over it would also spoil the next start.
            if (withCopy) {
                EXPECT_EQ(mainScenes_, 1);
                EXPECT_TRUE(pending.empty());
                EXPECT_EQ(Common::CostTable, (std::vector<double>{7, 8, 9}));
                EXPECT_EQ(NativeCodeLauncher::getInstance()->getAdJson().bannerRates,
                          (std::vector<float>{70, 30}));
                EXPECT_EQ(readAll(dir / Common::JsonFileName), savedGame);
                EXPECT_EQ(readAll(dir / SplashScene::AdJsonFileName), savedAd);
                EXPECT_EQ(jsonFiles(),
                          (std::vector<std::string>{"and_hanatama.json", "ridovududa_android.json"}));
            } else {
                EXPECT_EQ(mainScenes_, 0);
                EXPECT_EQ(pending.size(), 1u) << "one alert for two failed files";
                EXPECT_TRUE(splash->isAlertShowing());
                EXPECT_TRUE(Common::CostTable.empty());
                // An empty folder shows that a rejected body is not saved, not even under a
                // temporary name containing ".json".
                EXPECT_EQ(jsonFiles(), std::vector<std::string>{});
            }
        }
    }
}

TEST_F(SplashSceneTest, AShortTableIsAcceptedAndReplacesTheSavedCopy) {
    const std::string shortGame = R"({"NormalCost": [5], "baseScore": [1.2]})";
    save(Common::JsonFileName, savedGame);
    server_.answer(gamePath, ok(shortGame));
    // An empty object is a valid answer: it counts as loaded and simply leaves the rate lists
    // empty.
    server_.answer(adPath, ok("{}"));
    start(settings(server_.url("")));

    EXPECT_EQ(mainScenes_, 1);
    // One entry, not three: the new table replaces the old one and is not padded from the saved
    // copy.
    EXPECT_EQ(Common::CostTable, (std::vector<double>{5}));
    EXPECT_EQ(Common::BaseScoreTable, (std::vector<double>{1.2}));
    EXPECT_TRUE(NativeCodeLauncher::getInstance()->getAdJson().bannerRates.empty()) << "weights 50 and 50";
    EXPECT_EQ(readAll(dir / Common::JsonFileName), shortGame) << "a valid answer replaces the copy";
}

TEST_F(SplashSceneTest, ARetryThatSucceedsParsesBothFilesAgainWithoutGrowingTheListsAndEntersOnce) {
    server_.answer(gamePath, ok(servedGame));
    // Only the ad file fails and no copy of it exists, so the game file is loaded and yet the main
    // scene has to wait.
    server_.answer(adPath, {TestHttpServer::response(503, "busy")});
    SplashScene* splash = start(settings(server_.url("")));
    ASSERT_EQ(mainScenes_, 0);
    ASSERT_TRUE(splash->isGameJsonLoaded());

    server_.answer(adPath, ok(servedAd));
    // The first button means retry. The alert is answered after the server's reply has been
    // changed, so the second round can succeed.
    answerAlert(AlertViewManager::First);
    settle();

    EXPECT_EQ(server_.hits(gamePath), 2) << "a retry fetches both files";
    EXPECT_EQ(server_.hits(adPath), 2);
    EXPECT_EQ(mainScenes_, 1);
    // The game file has now been applied twice; a list that grew would hold eight costs instead of
    // four.
    EXPECT_EQ(Common::CostTable.size(), 4u);
    EXPECT_EQ(Common::StageReleaseRatioTable.size(), 3u);
    const AdJson record = NativeCodeLauncher::getInstance()->getAdJson();
    EXPECT_EQ(record.interstitialRates.size(), 2u);
    EXPECT_EQ(record.bannerRates.size(), 2u);
    EXPECT_TRUE(AlertViewManager::getInstance()->pendingCallbacks.empty());
}

TEST_F(SplashSceneTest, ARetryThatFailsAgainShowsTheAlertAgainAndQuittingEndsTheRun) {
    server_.answer(gamePath, {TestHttpServer::response(404, "")});
    server_.answer(adPath, {TestHttpServer::response(404, "")});
    start(settings(server_.url("")));

    answerAlert(AlertViewManager::First);
    settle();
    EXPECT_EQ(server_.hits(gamePath), 2);
    // The answered alert has left the pending list and a new one has taken its place, so the size
    // is 1 and not 2.
    EXPECT_EQ(AlertViewManager::getInstance()->pendingCallbacks.size(), 1u);

    // The second button quits: the handler from the settings runs once and the controller ends,
    // without the main scene being created.
    answerAlert(AlertViewManager::Second);
    EXPECT_EQ(quits_, 1);
    EXPECT_TRUE(controller().hasEnded());
    EXPECT_EQ(mainScenes_, 0);
}

TEST_F(SplashSceneTest, TheSplashPictureFollowsTheVisibleHeight) {
    // Two pictures told apart by their heights.
    for (auto [name, height] : {std::pair{"splash_640_960.png", 3}, std::pair{"splash_640_1136.png", 5}}) {
        // Tiny pictures are enough, because only the height is used to tell which file was loaded:
        // 3 for the 960 name and 5 for the 1136 one.
        engine::SurfacePtr picture = engine::createRgbaSurface(4, height);
        ASSERT_EQ(IMG_SavePNG(picture.get(), (dir / name).c_str()), 0);
    }
    struct Case {
        float visibleHeight;
        float pictureHeight;
    };
    // The limit is inclusive: a visible height of 960 or less takes the small picture, and 961
    // already takes the large one.
    for (const Case& c : {Case{960, 3}, Case{900, 3}, Case{961, 5}, Case{1136, 5}}) {
        SCOPED_TRACE(c.visibleHeight);
        controller().setFrameSize({640, c.visibleHeight});
        // The layer is created but not run, so the picture can be checked without waiting for a
        // download.
        engine::Ref<SplashScene> splash = SplashScene::create(settings("http://127.0.0.1:1"));
        ASSERT_TRUE(splash);
        ASSERT_FALSE(splash->getChildren().empty());
        auto* sprite = dynamic_cast<engine::Sprite*>(splash->getChildren().front().get());
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, c.pictureHeight);
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0, 0));
    }
    // The frame size belongs to the shared controller, so the usual 640 × 1136 is put back for
    // later tests.
    controller().setFrameSize({640, 1136});
}

} // namespace
