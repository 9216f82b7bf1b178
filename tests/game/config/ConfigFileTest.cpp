/*
 * Covers the path of a configuration file from disk into the game: reading it, parsing it, judging
 * its validity and applying it. Validity is checked on parsed documents, so a wrong type or range
 * is rejected before apply would read it. The game parameter file fills both the AdJson record and
 * the global tables in Common, while the ad settings file fills the rate lists of the record.
 * Applying the same document again must leave the same result, because a retry does exactly that.
 */
#include "config/AdSettingsFile.h"
#include "config/ConfigJson.h"
#include "config/GameParameterFile.h"
#include "game/GameFixture.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// A syntax error in a test's own JSON is reported with its text but does not stop the test. Parse
// copies the strings into the document, so the document may outlive the text argument.
rapidjson::Document parse(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

// The json text doubles as the failure message, which is how a failing row is found.
struct ValidityCase {
    const char* json;
    bool valid;
};

TEST(GameParameterFileValidity, AcceptsRightTypesAndRejectsWhatItsReadersCannotRead) {
    // Keys are optional and unknown ones are ignored, but a known key must have the right type. A
    // movie_boostcount of −1 passes, whereas prices and ratios must not be negative. Integers must
    // be written as such: 1e3 is parsed as a double, and 3000000000 is above the int limit of
    // 2147483647. Empty lists and empty tutorial pages are accepted.
    const ValidityCase cases[] = {
        {R"({})", true},
        {R"(null)", false},
        {R"([])", false},
        {R"("text")", false},
        {R"(3)", false},
        {R"({"share_URL": "https://x", "share_Word": "w", "interstitial_dispcount": 3,
             "movie_boostcount": -1, "disp_highScore": 1, "TutorialMessage": [["a", "b"], []],
             "NormalCost": [0, 1.5e20], "stageReleaseRatio": [20], "memoryPresentRatio": {"watchMovie": 2},
             "baseScore": [], "shopCost": {"bodySize": 1}, "unknown": {"x": [null]}})",
         true},
        {R"({"share_URL": 5})", false},
        {R"({"share_Word": null})", false},
        {R"({"interstitial_dispcount": "3"})", false},
        {R"({"interstitial_dispcount": 3.5})", false},
        {R"({"movie_boostcount": 1e3})", false},
        {R"({"movie_boostcount": 3000000000})", false},
        {R"({"TutorialMessage": ["page"]})", false},
        {R"({"TutorialMessage": [["page", 2]]})", false},
        {R"({"TutorialMessage": {}})", false},
        {R"({"NormalCost": [1, "2"]})", false},
        {R"({"NormalCost": [1, -2]})", false},
        {R"({"NormalCost": 5})", false},
        {R"({"stageReleaseRatio": [20, -0.5]})", false},
        {R"({"stageReleaseRatio": [true]})", false},
        {R"({"baseScore": [1.1, -1]})", false},
        {R"({"baseScore": [[1]]})", false},
        {R"({"memoryPresentRatio": [1, 2]})", false},
        {R"({"memoryPresentRatio": {"dailyBounus": "0.5"}})", false},
        {R"({"memoryPresentRatio": {"watchMovie": -2}})", false},
        {R"({"shopCost": {"specialAttack": -1}})", false},
        {R"({"shopCost": {"growSpeed": null}})", false},
        {R"({"shopCost": 1})", false},
    };
    for (const ValidityCase& c : cases) {
        EXPECT_EQ(GameParameterFile::isValid(parse(c.json)), c.valid) << c.json;
    }
}

TEST(AdSettingsFileValidity, AcceptsRightTypesAndRejectsWhatItsReadersCannotRead) {
    // Every level may be missing, but one that is present must be an object. A known ad entry
    // needs a numeric rate, so {} is rejected there, while the unknown "x" may hold a plain
    // number. 1e300 is a valid double but beyond the range of float, about 3.4e38, in which rates
    // are stored.
    const ValidityCase cases[] = {
        {R"({})", true},
        {R"(null)", false},
        {R"([])", false},
        {R"({"ad_spots": {}})", true},
        {R"({"ad_spots": {"banner": {}}})", true},
        {R"({"ad_spots": {"banner": {"ads": {}}}, "other": 1})", true},
        {R"({"ad_spots": {"interstitial": {"ads": {"admob10861": {"rate": 0}, "x": 1}}}})", true},
        {R"({"ad_spots": []})", false},
        {R"({"ad_spots": {"interstitial": 1}})", false},
        {R"({"ad_spots": {"banner": {"ads": []}}})", false},
        {R"({"ad_spots": {"banner": {"ads": {"admob10837": 50}}}})", false},
        {R"({"ad_spots": {"banner": {"ads": {"admob10837": {}}}}})", false},
        {R"({"ad_spots": {"banner": {"ads": {"ad_generation10834": {"rate": "50"}}}}})", false},
        {R"({"ad_spots": {"interstitial": {"ads": {"ad_generation10836": {"rate": -1}}}}})", false},
        {R"({"ad_spots": {"interstitial": {"ads": {"admob10861": {"rate": 1e300}}}}})", false},
    };
    for (const ValidityCase& c : cases) {
        EXPECT_EQ(AdSettingsFile::isValid(parse(c.json)), c.valid) << c.json;
    }
}

// Applying game parameters writes to Common's global tables, hence the game fixture. The ad
// settings tests work on a local record and use plain TEST.
class ConfigFileApply : public game_testing::GameFixture {};

TEST_F(ConfigFileApply, GameParametersFillTheRecordAndCommonAndASecondApplyReplacesTheLists) {
    const rapidjson::Document document = parse(R"({
        "share_URL": "https://example.com/", "share_Word": "食べよう", "interstitial_dispcount": 3,
        "movie_boostcount": 2, "disp_highScore": true, "TutorialMessage": [["一", "二"], ["三"]],
        "NormalCost": [10, 20, 30], "stageReleaseRatio": [20, 25], "baseScore": [1.5],
        "memoryPresentRatio": {"dailyBounus": 0.1, "watchMovie": 2},
        "shopCost": {"bodySize": 1, "moveSpeed": 2, "growSpeed": 3, "specialAttack": 4}})");
    AdJson record;
    record.bannerRates = {70, 30};
    // The second pass catches lists that are appended to without being cleared: the cost table
    // would then hold six entries instead of three.
    for (int pass = 0; pass < 2; ++pass) {
        GameParameterFile::apply(document, record);
    }
    EXPECT_EQ(record.shareURL, "https://example.com/");
    EXPECT_EQ(record.shareWord, "食べよう");
    EXPECT_EQ(record.interstitialDispCount, 3);
    EXPECT_EQ(record.movieBoostCount, 2);
    EXPECT_TRUE(record.dispHighScore);
    EXPECT_EQ(record.tutorialMessages, (std::vector<std::vector<std::string>>{{"一", "二"}, {"三"}}));
    EXPECT_EQ(record.bannerRates, (std::vector<float>{70, 30})) << "not this file's field";
    EXPECT_EQ(Common::CostTable, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(Common::StageReleaseRatioTable, (std::vector<double>{20, 25}));
    EXPECT_EQ(Common::BaseScoreTable, (std::vector<double>{1.5}));
    EXPECT_DOUBLE_EQ(Common::dailyBounusRatio, 0.1);
    EXPECT_DOUBLE_EQ(Common::watchMovieRatio, 2);
    EXPECT_EQ((std::vector<double>{Common::shopBodySize, Common::shopMoveSpeed, Common::shopGrowSpeed,
                                   Common::shopSpecialAttack}),
              (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(ConfigFileApply, MissingKeysLeaveTheirTargetsAndOnlyTheLiteralTrueShowsTheHighScore) {
    // These seeds differ from anything in the document, so finding them again proves that a
    // missing key does not reset its target.
    Common::CostTable = {5};
    Common::watchMovieRatio = 3;
    AdJson record;
    record.shareWord = "kept";
    // Starts as true so that the change is visible: the number 1 passes the validity check but
    // counts as false here.
    record.dispHighScore = true;
    // The memoryPresentRatio object is only half filled, so one ratio changes to 0.5 and the other
    // keeps its 3.
    GameParameterFile::apply(parse(R"({"disp_highScore": 1, "memoryPresentRatio": {"dailyBounus": 0.5}})"),
                             record);
    EXPECT_FALSE(record.dispHighScore);
    EXPECT_EQ(record.shareWord, "kept");
    EXPECT_EQ(Common::CostTable, (std::vector<double>{5}));
    EXPECT_DOUBLE_EQ(Common::dailyBounusRatio, 0.5);
    EXPECT_DOUBLE_EQ(Common::watchMovieRatio, 3);
}

TEST(AdSettingsFileApply, RatesGoAdMobFirstAndAReapplyRebuildsBothLists) {
    struct Case {
        const char* json;
        std::vector<float> interstitial;
        std::vector<float> banner;
    };
    // The first row lists ad_generation before admob for the interstitial and still expects {60,
    // 40}, so the order comes from the names and not from the file. In the second row admob is
    // missing and the lone 33.5 moves to index 0; a position therefore identifies a network only
    // when both rates are present.
    const Case cases[] = {
        {R"({"ad_spots": {"interstitial": {"ads": {"ad_generation10836": {"rate": 40}, "admob10861": {"rate": 60}}},
                          "banner": {"ads": {"admob10837": {"rate": 50}, "ad_generation10834": {"rate": 50}}}}})",
         {60, 40},
         {50, 50}},
        {R"({"ad_spots": {"interstitial": {"ads": {"ad_generation10836": {"rate": 33.5}}}}})", {33.5f}, {}},
        {R"({})", {}, {}},
    };
    for (const Case& c : cases) {
        AdJson record;
        record.shareWord = "kept";
        const rapidjson::Document document = parse(c.json);
        AdSettingsFile::apply(document, record);
        // Applied twice on purpose: appending without clearing would give four rates instead of
        // two.
        AdSettingsFile::apply(document, record);
        EXPECT_EQ(record.interstitialRates, c.interstitial) << c.json;
        EXPECT_EQ(record.bannerRates, c.banner) << c.json;
        EXPECT_EQ(record.shareWord, "kept");
    }
}

TEST(ConfigJsonRead, OnlyAnObjectRootIsRead) {
    testing_support::TempDir dir;
    struct Case {
        const char* content;
        bool read;
    };
    // The rows fail for two reasons: the HTML page, the cut-off object and the empty file do not
    // parse, while null and [] parse but have no object at the root.
    const Case cases[] = {{"{\"a\": 1}", true}, {"<html>error</html>", false}, {"null", false},
                          {"[]", false},        {"{\"a\": ", false},           {"", false}};
    for (const Case& c : cases) {
        const std::string path = dir.file("file.json");
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before it is read, and opening the file again truncates the previous row's text.
        std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(ConfigJson::readObject(path).has_value(), c.read) << c.content;
    }
    // A file that cannot be opened yields an empty optional in both readers.
    EXPECT_FALSE(ConfigJson::readObject(dir.file("missing.json")).has_value());
    EXPECT_FALSE(ConfigJson::readFile(dir.file("missing.json"), true).has_value());
}

TEST(ConfigJsonRead, TextReadsEndWithOneZeroAndByteReadsKeepTheFileAsItIs) {
    testing_support::TempDir dir;
    const std::string path = dir.file("f");
    // The length 3 is passed explicitly; without it the string would end at the embedded zero and
    // hold only "a".
    std::ofstream(path, std::ios::binary) << std::string("a\0b", 3);
    EXPECT_EQ(*ConfigJson::readFile(path, false), (std::vector<char>{'a', '\0', 'b'}));
    // The terminator is added even though the content already contains a zero, so the text buffer
    // is one longer than the file. A byte-for-byte copy needs the other mode.
    EXPECT_EQ(*ConfigJson::readFile(path, true), (std::vector<char>{'a', '\0', 'b', '\0'}));
}

} // namespace
