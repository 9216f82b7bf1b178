/*
 * Checks the calls the launcher makes to the Java host and the decisions it takes before them.
 * Numbers are fitted to Java's integer types, the share text is built from saved and configured
 * data, share links are filtered, and interstitial requests are counted and divided between two ad
 * networks. A typical test loads an AdJson record, calls the launcher and compares the log from
 * takeCalls(), which also empties it. The launcher is a shared instance, so the fixture gives it a
 * default record and an empty self-ad server before each test.
 */
#include "native/NativeCodeLauncher.h"

#include "NativeBridgeFixture.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/UDManager.h"
#include "engine/base/Random.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

class NativeCodeLauncherTest : public native_testing::NativeBridgeFixture {
protected:
    void SetUp() override {
        NativeBridgeFixture::SetUp();
        AdJson fresh;
        launcher().setAdJson(fresh);
        launcher().setSelfAdServer("");
        takeCalls();
    }
    static NativeCodeLauncher& launcher() { return *NativeCodeLauncher::getInstance(); }

    /// Which interstitial each of `requests` requests showed: 'A' AdMob, 'G' Ad Generation, '-' none.
    std::string interstitialsOf(int requests) {
        std::string shown;
        for (int i = 0; i < requests; ++i) {
            launcher().showInterstitial();
            std::string calls = takeCalls();
            // The log is taken after each request and compared as a whole, so a request adds
            // exactly one letter. Two calls for one request, or a call of another kind, give '?'
            // and fail the comparison in the test.
            shown += calls == "showAdmobInterstitial()" ? 'A'
                     : calls == "showADGInterstitial()" ? 'G'
                     : calls.empty()                    ? '-'
                                                        : '?';
        }
        return shown;
    }
};

/// Hex code points of UTF-8 text, decoded here and not by the bridge.
std::string codePointsOf(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the sequence. The text must be valid UTF-8, because
        // the bytes that follow are read without a check.
        int length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte, 0x0f for three bytes and 0x07 for
        // four. Each following byte then adds six bits: f0 9f 90 a1 goes through 0, 1f and 7d0 to
        // 1f421.
        unsigned point = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "%s%x", out.empty() ? "" : " ", point);
        out += hex;
        i += length;
    }
    return out;
}

TEST_F(NativeCodeLauncherTest, EveryHostCallReachesItsJavaMethodWithItsArguments) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string recorded;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Event values lose their fraction toward zero, so 2.9 becomes 2 and -0.5 becomes 0. Values
    // outside the target type stop at its limit, int for events and 64 bits for rankings, and NaN
    // becomes 0. The submitted score 9007199254740993 is 2^53 + 1, which a double cannot hold, so
    // the literal is already 9007199254740992 when the launcher gets it.
    const std::vector<Case> cases = {
        {"screen", [] { launcher().sendScreenTracking("プレゼント(動画)"); },
         "sendScreenTracking(プレゼント(動画))"},
        {"event", [] { launcher().sendEventTracking("ボタンタップ", "リトライ", 1, "リザルト"); },
         "sendEventTracking(ボタンタップ, リトライ, , 1)"},
        {"event 2.9", [] { launcher().sendEventTracking("強化", "必殺技 Lv.3", 2.9, "ショップ"); },
         "sendEventTracking(強化, 必殺技 Lv.3, , 2)"},
        {"event -0.5", [] { launcher().sendEventTracking("c", "a", -0.5, "l"); },
         "sendEventTracking(c, a, , 0)"},
        {"event -2.9", [] { launcher().sendEventTracking("c", "a", -2.9, "l"); },
         "sendEventTracking(c, a, , -2)"},
        {"event too large", [] { launcher().sendEventTracking("c", "a", 1e12, "l"); },
         "sendEventTracking(c, a, , 2147483647)"},
        {"event NaN", [nan] { launcher().sendEventTracking("c", "a", nan, "l"); },
         "sendEventTracking(c, a, , 0)"},
        {"ranking", [] { launcher().showRanking(1234.99, 5, 77); }, "GPGRanking(1234, 5, 77)"},
        {"ranking past int64", [] { launcher().showRanking(std::pow(35.0, 10) * 1e4, 40, 9); },
         "GPGRanking(9223372036854775807, 40, 9)"},
        {"ranking at 2^63", [] { launcher().showRanking(9223372036854775808.0, 1, 1); },
         "GPGRanking(9223372036854775807, 1, 1)"},
        {"ranking below int64", [] { launcher().showRanking(-1e30, 1, 1); },
         "GPGRanking(-9223372036854775808, 1, 1)"},
        {"ranking infinite", [] { launcher().showRanking(INFINITY, 1, 1); },
         "GPGRanking(9223372036854775807, 1, 1)"},
        {"ranking NaN", [nan] { launcher().showRanking(nan, 2, 3); }, "GPGRanking(0, 2, 3)"},
        {"submit", [] { launcher().sendRanking(9007199254740993.0, 12, 3456); },
         "GPGRankingSubmit(9007199254740992, 12, 3456)"},
        {"notification", [] { launcher().setLocalNotification(); },
         "showLocalNotification(ハナタマを再開しませんか？, 259200, 1)"},
        {"self ad wall",
         [] {
             // The server has to be set first, because SetUp leaves it empty; the launcher adds
             // the page's path to it.
             launcher().setSelfAdServer("https://maker.example/");
             launcher().showSelfAdWall();
         },
         "showSelfAdWall(https://maker.example/self_ad/index.html)"},
        {"rectangle AdMob",
         [] {
             // The flag alone picks the network; the argument of showRectangle is only passed
             // through to the Java method.
             GameManager::getInstance()->admobRectangle = true;
             launcher().showRectangle(true);
         },
         "showAdmobRectangle(true)"},
        {"rectangle Ad Generation",
         [] {
             GameManager::getInstance()->admobRectangle = false;
             launcher().showRectangle(false);
         },
         "showAdGeneRectangle(false)"},
        {"AdMob banner", [] { launcher().initAdmobBanner(); }, "initAdmobBanner()"},
        {"ADG banner", [] { launcher().initADGBanner(); }, "initADGBanner()"},
        {"AdMob rectangle", [] { launcher().initAdmobRectangle(); }, "initAdmobRectangle()"},
        {"ADG rectangle", [] { launcher().initADGRectangle(); }, "initADGRectangle()"},
        {"AdMob full screen", [] { launcher().initAdmobFullScreen(); }, "initAdmobFullScreen()"},
        {"ADG interstitial", [] { launcher().initADGInterstitial(); }, "initADGInterstitial()"},
        {"show AdMob interstitial", [] { launcher().showAdmobInterstitial(); }, "showAdmobInterstitial()"},
        {"show ADG interstitial", [] { launcher().showADGInterstitial(); }, "showADGInterstitial()"},
        {"platform hooks",
         [] {
             // These three make no Java call here, so the expected log is empty.
             launcher().getRanking();
             launcher().loginGameCenter();
             launcher().initAd();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(takeCalls(), c.recorded);
    }
}

TEST_F(NativeCodeLauncherTest, TheBannerWidthComesFromTheHost) {
    EXPECT_EQ(launcher().getBannerWidth(), 480);
    // Zero is a value the host does not report, so the 480 checked below can come only from
    // init(). That call asks the host again, which is why the log has two lines.
    Common::ResolutionDPWidth = 0;
    launcher().init();
    EXPECT_EQ(Common::ResolutionDPWidth, 480.0f);
    EXPECT_EQ(takeCalls(), "getBannerWidth()\ngetBannerWidth()");
}

TEST_F(NativeCodeLauncherTest, TextsArriveInJavaCodePointForCodePoint) {
    const std::string screen = "プレゼント(動画)";
    launcher().sendScreenTracking(screen);
    AdJson record;
    record.shareWord = "🐡が大好き🍣 #fish";
    launcher().setAdJson(record);
    launcher().sendTwitter();
    // Java notes the texts in order of arrival, the screen name first and the share text second.
    // Comparing code points shows damage that a printed string could hide.
    EXPECT_EQ(takeCodePoints(), codePointsOf(screen) + "\n" + codePointsOf(launcher().getSNSWord()));
    // Makes sure the test has a hard case: the fish lies above ffff, where JNI's modified UTF-8
    // differs from standard UTF-8.
    EXPECT_NE(codePointsOf(record.shareWord).find("1f421"), std::string::npos);
}

TEST_F(NativeCodeLauncherTest, TheShareTextHasTheEatenTotalAndTheShareWordOnTwoLines) {
    struct Case {
        int eaten;
        std::string word;
    };
    for (const Case& c : {Case{0, ""}, Case{12345, "また遊んでね"}, Case{123456789, "😀"}}) {
        // The eaten total is read from the saved data, so it has to be stored before the share
        // text is built.
        UDManager::setDataInt(UDManager::TotalBreakCount, c.eaten);
        AdJson record;
        record.shareWord = c.word;
        launcher().setAdJson(record);
        // The line break has a space on both sides, so an empty share word still leaves a second
        // line with one space.
        std::string expected =
            "今まで合計" + Common::digitOmission(c.eaten, true) + "匹食べました #ハナタマ \n " + c.word;
        EXPECT_EQ(launcher().getSNSWord(), expected);
        launcher().sendTwitter();
        EXPECT_EQ(takeCalls(), "shareTwitter(" + expected + ", , Share.jpg)");
    }
}

TEST_F(NativeCodeLauncherTest, OnlyAnHttpsShareLinkIsPassedOn) {
    struct Case {
        const char* configured;
        const char* passed;
    };
    // A link passes if it starts with the https scheme in either letter case, names a host and
    // holds no whitespace. The rejected ones have another scheme, no host, or a space or line
    // break. A rejected link becomes an empty string, and the share itself still goes out.
    for (const Case& c :
         {Case{"https://example.com/hanatama", "https://example.com/hanatama"},
          Case{"HTTPS://Example.com", "HTTPS://Example.com"}, Case{"http://example.com/", ""},
          Case{"javascript:alert(1)", ""}, Case{"file:///etc/passwd", ""}, Case{"https://", ""},
          Case{"https:///path", ""}, Case{" https://example.com", ""}, Case{"https://example.com/a b", ""},
          Case{"https://example.com/\n--x", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.configured);
        AdJson record;
        record.shareURL = c.configured;
        launcher().setAdJson(record);
        launcher().sendTwitter();
        EXPECT_EQ(takeCalls(), "shareTwitter(" + launcher().getSNSWord() + ", " + c.passed + ", Share.jpg)");
    }
}

TEST_F(NativeCodeLauncherTest, AnInterstitialShowsOnEveryNthRequest) {
    struct Case {
        int dispCount;
        std::string shown; // over consecutive requests
    };
    // A count of 3 shows an ad on requests 3, 6 and 9. Counts of 0, 1 and -2 show one on each
    // request.
    for (const Case& c :
         {Case{0, "AAAA"}, Case{1, "AAAA"}, Case{-2, "AA"}, Case{3, "--A--A--A"}, Case{2, "-A-A"}}) {
        SCOPED_TRACE(c.dispCount);
        AdJson record;
        record.interstitialDispCount = c.dispCount;
        record.interstitialRates = {100.5f, 0}; // every draw from 0 … 100 is below 100.5: always AdMob
        launcher().setAdJson(record);
        std::string shown = interstitialsOf(static_cast<int>(c.shown.size()));
        EXPECT_EQ(shown, c.shown);
        // Each series ends on a request that showed an ad, and showing one sets the counter back
        // to 0.
        EXPECT_EQ(launcher().getAdJson().interstitialCount, 0);
    }
}

TEST_F(NativeCodeLauncherTest, TheInterstitialNetworkIsDrawnByTheRates) {
    struct Case {
        const char* name;
        std::vector<float> rates;
        int total;        // T: the draw runs over 0 … T
        float admobBelow; // AdMob when the draw is below this
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // T is the sum of the first two rates without its fraction: 33.3 + 66.6 gives 99. A NaN,
    // infinite or absent rate counts as 0, an empty list acts as 50 and 50, and entries after the
    // second are ignored, so 10, 20, 900 gives T = 30 with AdMob below 10.
    const std::vector<Case> cases = {
        {"50 / 50", {50, 50}, 100, 50},      {"100 / 0", {100, 0}, 100, 100},
        {"0 / 100", {0, 100}, 100, 0},       {"33.3 / 66.6", {33.3f, 66.6f}, 99, 33.3f},
        {"one entry", {70}, 70, 70},         {"empty", {}, 100, 50},
        {"NaN first", {nan, 40}, 40, 0},     {"NaN second", {30, nan}, 30, 30},
        {"infinite", {INFINITY, 10}, 10, 0}, {"three entries", {10, 20, 900}, 30, 10},
    };
    constexpr int kRequests = 606;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same seed twice: once for the launcher, once to replay the draws it must have made.
        engine::Random::shared().seed(20161225);
        std::string expected;
        for (int i = 0; i < kRequests; ++i) {
            // Both ends of the range can be drawn. For 50 / 50 the draws 0 to 49 give AdMob and 50
            // to 100 give Ad Generation.
            expected += static_cast<float>(engine::Random::shared().uniformInt(0, c.total)) < c.admobBelow
                            ? 'A'
                            : 'G';
        }
        // The display count keeps its default. The expected string has no '-', so that default has
        // to show an ad on each request.
        AdJson record;
        record.interstitialRates = c.rates;
        launcher().setAdJson(record);
        // Rewinds the generator to the start of the replay. The strings match only if a request
        // takes exactly one draw over the same range; one draw more would shift all later ones.
        engine::Random::shared().seed(20161225);
        EXPECT_EQ(interstitialsOf(kRequests), expected);
    }
}

TEST_F(NativeCodeLauncherTest, RatesOf0And100NeverPickAdmobAnd100And0PickAdGenerationOnlyAtTheTop) {
    AdJson record;
    record.interstitialRates = {0, 100};
    launcher().setAdJson(record);
    // No draw from 0 to 100 is below a rate of 0, so this holds for any seed.
    EXPECT_EQ(interstitialsOf(303).find('A'), std::string::npos);

    record.interstitialRates = {100, 0};
    launcher().setAdJson(record);
    engine::Random::shared().seed(99);
    int tops = 0;
    for (int i = 0; i < 2020; ++i) {
        // The comparison adds 1 for a draw of exactly 100, the one value that is not below the
        // AdMob rate.
        tops += engine::Random::shared().uniformInt(0, 100) == 100;
    }
    engine::Random::shared().seed(99);
    std::string shown = interstitialsOf(2020);
    // Keeps the next check from passing on an empty case: with 101 possible values, about 20 of
    // the 2020 draws should be 100.
    EXPECT_GT(tops, 0);
    EXPECT_EQ(static_cast<int>(std::count(shown.begin(), shown.end(), 'G')), tops);
}

TEST_F(NativeCodeLauncherTest, ACopyOfTheRecordDoesNotFollowTheLiveOne) {
    AdJson record;
    record.shareWord = "first";
    launcher().setAdJson(record);
    // Held by value, so replacing the launcher's record leaves this one with its own text.
    AdJson copy = launcher().getAdJson();
    record.shareWord = "second";
    launcher().setAdJson(record);
    EXPECT_EQ(copy.shareWord, "first");
    EXPECT_EQ(launcher().getAdJson().shareWord, "second");
}

TEST_F(NativeCodeLauncherTest, WithoutAHostEveryCallDoesNothingAndTheBannerWidthIs640) {
    engine::installJavaBridge(nullptr);
    GameManager::getInstance()->admobRectangle = true;
    launcher().sendScreenTracking("x");
    launcher().sendEventTracking("c", "a", 1, "l");
    launcher().showRanking(1, 1, 1);
    launcher().sendRanking(1, 1, 1);
    launcher().setLocalNotification();
    launcher().showSelfAdWall();
    launcher().sendTwitter();
    launcher().showRectangle(true);
    launcher().initAdmobBanner();
    launcher().showInterstitial();
    // This is the launcher's own fallback; the host in the other tests answers 480.
    EXPECT_EQ(launcher().getBannerWidth(), 640);
    launcher().init();
    EXPECT_EQ(Common::ResolutionDPWidth, 640.0f);
    EXPECT_EQ(launcher().getAdJson().interstitialCount,
              0); // the interstitial request still counted and reset
    // The log is read through the fixture's own bridge, which stays connected, so an empty text
    // means that no call arrived.
    EXPECT_EQ(takeCalls(), "");
}

} // namespace
