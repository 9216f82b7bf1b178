/*
 * Checks how the enemy pattern and enemy detail tables are read from CSV text into the game
 * manager's two containers. Tests write small files into the fixture's folder, run a loader and
 * compare the rows it kept, and often the messages it put on stderr. The lower layers, splitting a
 * line and mapping fields to column names, are tested directly first, because the loaders' rules
 * for short, long and empty records build on them. Loading depends on shared state set up
 * beforehand: the frames in the sprite frame cache limit which detail rows are accepted, and the
 * search paths decide which files are found.
 */
#include "GameFixture.h"

#include <vector>

namespace {

using game_testing::GameFixture;
using Pieces = std::vector<std::string>;

class EnemyTables : public GameFixture {
protected:
    // The frames must be in place before a detail file loads, since a row's animationCount is
    // checked against the frames held for its kind. With these, counts of 1 to 4 pass.
    void SetUp() override {
        GameFixture::SetUp();
        addStandInEnemyFrames(4);
    }
    // Rows in the tests below are written in this column order. The final line feed is part of the
    // text, so records can be appended directly.
    static constexpr const char* kPatternHeader = "stage_number,move_pattern,design_pattern,enemy_Appear,"
                                                  "enemy_size_min,enemy_size_max,speed,chase_distance\n";
    static constexpr const char* kDetailHeader =
        "designNumber,animationCount,animationType,name,description\n";

    // Equal keys keep the order they were inserted in, so the result shows file order within a
    // stage as well as which rows survived. A stage with no rows gives an empty list, which the
    // cases that load nothing rely on.
    std::vector<int> patternDesignsOfStage(int stage) {
        std::vector<int> designs;
        auto [first, last] = gm().enemyPackages.equal_range(stage);
        for (auto it = first; it != last; ++it) {
            designs.push_back(it->second.design_pattern);
        }
        return designs;
    }
};

TEST_F(EnemyTables, SplitKeepsEveryPieceBetweenSeparators) {
    struct Case {
        std::string text;
        Pieces pieces;
    };
    // There is one more piece than there are separators: ",,a" has two and gives "", "", "a". Even
    // an empty text gives one empty piece, and a carriage return stays in its piece.
    for (const Case& c : {
             Case{"a,b,c", {"a", "b", "c"}},
             Case{"", {""}},
             Case{"a,", {"a", ""}},
             Case{",", {"", ""}},
             Case{",,a", {"", "", "a"}},
             Case{"no separator", {"no separator"}},
             Case{"x\r", {"x\r"}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameManager::split(c.text, ","), c.pieces);
    }
}

TEST_F(EnemyTables, TheReaderMapsFieldsToColumnNamesByPosition) {
    // Five records follow the header. The short one fills only the first columns, the blank line
    // splits into one empty piece and so sets only "b", and "6,7,8,9" is dropped for having more
    // fields than names. The last keeps its carriage return, so line endings are not trimmed at
    // this level.
    writeFile("t.csv", "b,a,c\n1,2,3\n4,5\n\n6,7,8,9\n10,11,12\r");
    std::vector<GameManager::ValueMap> records = GameManager::readCSVData("t.csv");
    ASSERT_EQ(records.size(), 4u); // the record with four fields has no map
    EXPECT_EQ(records[0], (GameManager::ValueMap{{"b", "1"}, {"a", "2"}, {"c", "3"}}));
    EXPECT_EQ(records[1], (GameManager::ValueMap{{"b", "4"}, {"a", "5"}}));
    EXPECT_EQ(records[2], (GameManager::ValueMap{{"b", ""}}));
    EXPECT_EQ(records[3], (GameManager::ValueMap{{"b", "10"}, {"a", "11"}, {"c", "12\r"}}));
}

TEST_F(EnemyTables, TheReaderGivesTheTextAfterAFinalLineFeedAsARecord) {
    // The final line feed separates rather than ends: the text after it is empty, still counts as
    // a record, and maps the first column to "". The table loaders have to skip such a record.
    writeFile("t.csv", "a,b\n1,2\n");
    std::vector<GameManager::ValueMap> records = GameManager::readCSVData("t.csv");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], (GameManager::ValueMap{{"a", ""}}));
}

TEST_F(EnemyTables, AMissingOrEmptyFileGivesNoRecords) {
    EXPECT_TRUE(GameManager::readCSVData("absent.csv").empty());
    writeFile("empty.csv", "");
    EXPECT_TRUE(GameManager::readCSVData("empty.csv").empty());
    // No line feed follows the header here. With one, the empty text after it would count as a
    // record.
    writeFile("header.csv", "a,b");
    EXPECT_TRUE(GameManager::readCSVData("header.csv").empty());
}

TEST_F(EnemyTables, PatternRowsAreReadByColumnNameInFileOrderPerStage) {
    // Columns shuffled: readers find them by name.
    writeFile("enemyPattern.csv", "speed,stage_number,design_pattern,move_pattern,enemy_Appear,enemy_size_"
                                  "min,enemy_size_max,chase_distance\n"
                                  "1.5,3,7,2,9,0.25,0.5,120\n"
                                  "0,1,1,4,3,0.1,0.2,0\n"
                                  "2,3,8,1,4,1.0,1.0,0\n");
    // Loads the pattern and the detail table in one call, while the two CSV loaders used elsewhere
    // each fill one.
    gm().loadGameData();
    ASSERT_EQ(gm().enemyPackages.size(), 3u);
    // Stage 3 has rows before and after the stage 1 row in the file, and they still come out as 7
    // then 8.
    EXPECT_EQ(patternDesignsOfStage(3), (std::vector<int>{7, 8}));
    const Structs::EnemyPackage& first = gm().enemyPackages.lower_bound(3)->second;
    EXPECT_EQ(first.stage_number, 3);
    EXPECT_EQ(first.move_pattern, 2);
    EXPECT_EQ(first.enemy_Appear, 9);
    // The sizes and the speed chosen are exact in binary, so comparing floats for equality holds.
    EXPECT_EQ(first.enemy_size_min, 0.25f);
    EXPECT_EQ(first.enemy_size_max, 0.5f);
    EXPECT_EQ(first.speed, 1.5f);
    EXPECT_EQ(first.chase_distance, 120.0f);
    // Neither scaling nor score has a column, so a loaded row must start them at zero.
    EXPECT_EQ(first.scaling, 0);
    EXPECT_EQ(first.score, 0);
    // Stages are ordered by key: 1 comes first although the file starts with stage 3.
    EXPECT_EQ(gm().enemyPackages.begin()->first, 1);
}

TEST_F(EnemyTables, ASizeMaximumNotAboveTheMinimumIsRaised) {
    writeFile("enemyPattern.csv", std::string(kPatternHeader) + "1,1,1,1,1.0,1.0,0,0\n2,1,1,1,0.5,0.3,0,0\n");
    gm().loadEnemyPackageCSV();
    // The new maximum comes from the minimum plus 0.2, whatever the file gave: 1.0 and 1.0 give
    // 1.2, 0.5 and 0.3 give 0.7. The expected value is the same float sum, so rounding matches
    // exactly.
    EXPECT_EQ(gm().enemyPackages.find(1)->second.enemy_size_max, 1.0f + 0.2f);
    EXPECT_EQ(gm().enemyPackages.find(2)->second.enemy_size_max, 0.5f + 0.2f);
}

TEST_F(EnemyTables, BrokenPatternRecordsAreSkippedAndTheLastRowNeedsNoFinalLineFeed) {
    writeFile("enemyPattern.csv", std::string(kPatternHeader) +
                                      "1,1,1,1,0.1,0.2,0,0\n"
                                      "1,1,2,1\n"                   // lacks columns
                                      "1,1,3,1,0.1,0.2,0,0,extra\n" // more fields than names
                                      "1,1,4,1,0.1,0.2,0,0");
    gm().loadEnemyPackageCSV();
    EXPECT_EQ(patternDesignsOfStage(1), (std::vector<int>{1, 4}));
}

TEST_F(EnemyTables, FaultyPatternFilesLoadWhatIsSoundAndSayWhatIsNot) {
    struct Case {
        const char* what;
        std::string file; // empty: no file at all
        std::vector<int> designs;
        std::string message; // on stderr exactly once; empty: nothing on stderr
    };
    const std::string header = kPatternHeader;
    // Cuts the header's own line feed off before adding the pair, so that no blank line follows
    // it.
    const std::string crlfHeader = header.substr(0, header.size() - 1) + "\r\n";
    const std::vector<Case> cases = {
        {"CRLF line endings", crlfHeader + "1,1,1,1,0.1,0.2,0,5\r\n1,1,2,1,0.1,0.2,0,6\r\n", {1, 2}, ""},
        {"a byte-order mark and CRLF", "\xEF\xBB\xBF" + crlfHeader + "1,1,3,1,0.1,0.2,0,5\r\n", {3}, ""},
        {"a column missing from the header",
         "stage_number,move_pattern,design_pattern,enemy_Appear,enemy_size_min,enemy_size_max,speed\n"
         "1,1,1,1,0.1,0.2,0\n1,1,2,1,0.1,0.2,0\n1,1,3,1,0.1,0.2,0\n",
         {},
         "csv enemyPattern.csv: no column \"chase_distance\"; every record is skipped"},
        {"a record short of columns",
         header + "1,1,1,1,0.1,0.2,0,0\n1,1,2,1\n",
         {1},
         "csv enemyPattern.csv line 3: no value for column \"enemy_size_min\""},
        {"letters in a float cell",
         header + "1,1,1,1,0.1,0.2,0,0\n1,1,2,1,0.1,0.2,abc,0\n",
         {1},
         "csv enemyPattern.csv line 3 column \"speed\": \"abc\" is not a finite number"},
        {"nan",
         header + "1,1,1,1,nan,0.2,0,0\n1,1,2,1,0.1,0.2,0,0\n",
         {2},
         "line 2 column \"enemy_size_min\": \"nan\" is not a finite number"},
        {"inf",
         header + "1,1,1,1,0.1,inf,0,0\n",
         {},
         "line 2 column \"enemy_size_max\": \"inf\" is not a finite number"},
        {"beyond a float",
         header + "1,1,1,1,0.1,0.2,0,1e999\n",
         {},
         "line 2 column \"chase_distance\": \"1e999\" is not a finite number"},
        {"an empty number cell",
         header + "1,1,1,1,0.1,0.2,,0\n",
         {},
         "line 2 column \"speed\": \"\" is not a finite number"},
        {"letters in an int cell",
         header + "1,1,x,1,0.1,0.2,0,0\n",
         {},
         "line 2 column \"design_pattern\": \"x\" is not a finite number"},
        {"two faults in one record, one message",
         header + "1,1,1,1,a,b,c,d\n",
         {},
         "line 2 column \"enemy_size_min\""},
        {"no file", "", {}, "csv enemyPattern.csv: not found in the search paths"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the case before would otherwise still be there, and the "no file" case would
        // load it.
        std::filesystem::remove(dir / "enemyPattern.csv");
        if (!c.file.empty()) {
            writeFile("enemyPattern.csv", c.file);
        }
        // Capturing has to start before the load, and fetching the text ends it, so each case sees
        // only its own messages.
        testing::internal::CaptureStderr();
        gm().loadEnemyPackageCSV();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(patternDesignsOfStage(1), c.designs);
        if (c.message.empty()) {
            EXPECT_EQ(said, "");
        } else {
            const std::size_t at = said.find(c.message);
            EXPECT_NE(at, std::string::npos) << said;
            // Searches from just after the first line end for another message, which would begin
            // with "csv". Without a line end the sum wraps round to 0 and the first message itself
            // is found, so the check also needs each message to end its line.
            EXPECT_EQ(said.find("csv", said.find('\n') + 1), std::string::npos)
                << "more than one message: " << said;
        }
    }
    // The last column is where a leftover carriage return would end up, both in the name
    // "chase_distance" and in the value "5". The row is copied out, so it doesn't depend on the
    // table afterwards.
    const Structs::EnemyPackage crlfRow = [&] {
        writeFile("enemyPattern.csv", crlfHeader + "1,1,1,1,0.1,0.2,0,5\r\n");
        gm().loadEnemyPackageCSV();
        return gm().enemyPackages.find(1)->second;
    }();
    EXPECT_EQ(crlfRow.chase_distance, 5.0f);
}

TEST_F(EnemyTables, NumbersBeyondWhatTheGameCanTakeSkipTheirRecordAndSaySo) {
    struct Case {
        const char* file;
        std::string record;  // the second record, after a sound first one of kind 1
        std::string message; // empty: the record loads
    };
    // Both ends of a range are accepted: 1000 enemies, sizes 0.01 and 100 and speed 128000 load
    // together in one record. 99999999999 doesn't fit a 32-bit int, and must be refused with its
    // text quoted, not wrapped into some number that passes.
    const std::vector<Case> cases = {
        {"enemyPattern.csv", "1,1,0,1,0.1,0.2,0,0",
         "line 3 column \"design_pattern\": \"0\" is outside 1 .. 35 (the enemy kinds)"},
        {"enemyPattern.csv", "1,1,36,1,0.1,0.2,0,0", "\"design_pattern\": \"36\" is outside 1 .. 35"},
        {"enemyPattern.csv", "1,1,2,99999999999,0.1,0.2,0,0",
         "\"enemy_Appear\": \"99999999999\" is outside 0 .. 1000 (enemies of one row)"},
        {"enemyPattern.csv", "1,1,2,-1,0.1,0.2,0,0", "\"enemy_Appear\": \"-1\" is outside 0 .. 1000"},
        {"enemyPattern.csv", "1,1,2,1000,0.01,100,128000,0", ""},
        {"enemyPattern.csv", "1,1,2,1,0.009,0.2,0,0", "\"enemy_size_min\": \"0.009\" is outside 0.01 .. 100"},
        {"enemyPattern.csv", "1,1,2,1,-1,0.2,0,0", "\"enemy_size_min\": \"-1\" is outside"},
        {"enemyPattern.csv", "1,1,2,1,1e30,2e30,0,0", "\"enemy_size_min\": \"1e30\" is outside"},
        {"enemyPattern.csv", "1,1,2,1,0.5,100.5,0,0", "\"enemy_size_max\": \"100.5\" is outside"},
        {"enemyPattern.csv", "1,1,2,1,0.5,0,0,0", ""}, // raised to 0.7 as a maximum not above the minimum
        {"enemyPattern.csv", "1,1,2,1,0.1,0.2,-5,0", "\"speed\": \"-5\" is outside 0 .. 128000 (speeds)"},
        {"enemyPattern.csv", "1,1,2,1,0.1,0.2,1e9,0", "\"speed\": \"1e9\" is outside"},
        {"enemyPattern.csv", "1,1,2,1,0.1,0.2,0,-1", "\"chase_distance\": \"-1\" is outside"},
        {"enemyDetail.csv", "2,99999999999,1,a,b",
         "line 3 column \"animationCount\": \"99999999999\" is outside 1 .. 4 (the frames the sheets hold "
         "for kind 2)"},
        {"enemyDetail.csv", "2,5,1,a,b", "\"animationCount\": \"5\" is outside 1 .. 4"},
        {"enemyDetail.csv", "2,0,1,a,b", "\"animationCount\": \"0\" is outside 1 .. 4"},
        {"enemyDetail.csv", "2,4,1,a,b", ""},
        {"enemyDetail.csv", "36,1,1,a,b", "\"designNumber\": \"36\" is outside 1 .. 35 (the enemy kinds)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const bool pattern = std::string(c.file) == "enemyPattern.csv";
        writeFile(c.file, pattern ? std::string(kPatternHeader) + "1,1,1,1,0.1,0.2,0,0\n" + c.record + "\n"
                                  : std::string(kDetailHeader) + "1,2,1,タネ,x\n" + c.record);
        testing::internal::CaptureStderr();
        // Both files are read, and the last pattern file is still in the folder when the detail
        // cases run. Stderr can therefore hold lines about the other table, so a sound record is
        // checked by the absence of its file's name, not by empty output.
        gm().loadGameData();
        const std::string said = testing::internal::GetCapturedStderr();
        // Two rows mean the tested record was taken, one that only the sound record was.
        const std::size_t rows = pattern ? gm().enemyPackages.size() : gm().enemyDetails.size();
        if (c.message.empty()) {
            EXPECT_EQ(rows, 2u);
            EXPECT_EQ(said.find(c.file), std::string::npos) << said;
        } else {
            EXPECT_EQ(rows, 1u) << "the sound record stays";
            EXPECT_NE(said.find("csv " + std::string(c.file) + " line 3"), std::string::npos) << said;
            EXPECT_NE(said.find(c.message), std::string::npos) << said;
            EXPECT_NE(said.find("; the record is skipped"), std::string::npos) << said;
        }
    }
}

TEST_F(EnemyTables, AFlipLongerThanTheSheetsIsSkippedSoNoEnemyLoopsOverMissingFrames) {
    // Frames count only up to the first gap: with index 1 gone, kind 3 has just its frame 0, and
    // the limit in the message becomes 1 .. 1.
    engine::SpriteFrameCache::shared().removeSpriteFrameByName("enemy_3_1.png");
    writeFile("enemyDetail.csv", std::string(kDetailHeader) + "3,2,1,アリ,x\n4,2,1,テントウムシ,y");
    testing::internal::CaptureStderr();
    gm().loadEnemyDetailCSV();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        said.find("\"animationCount\": \"2\" is outside 1 .. 1 (the frames the sheets hold for kind 3)"),
        std::string::npos)
        << said;
    // The row named another enemy, so this name can only come from the fallback. Kind 4, with the
    // same count of 2, still has its frames and loads.
    EXPECT_EQ(gm().getEnemyDetailStructure(3).name, "ハナタマ") << "the kind falls back";
    EXPECT_EQ(gm().getEnemyDetailStructure(4).animationCount, 2);
}

TEST_F(EnemyTables, ADetailFileSavedWithAByteOrderMarkAndCrlfKeepsItsNamesAndTexts) {
    // The mark stands in a literal of its own because a hex escape takes in every hex digit after
    // it: written together, the "de" of "designNumber" would become part of the escape. Left in
    // the text, the mark would join the first column's name, and designNumber would not be found.
    writeFile("enemyDetail.csv", "\xEF\xBB\xBF" +
                                     std::string("designNumber,animationCount,animationType,name,"
                                                 "description\r\n") +
                                     "2,4,1,アブラムシ,葉っぱの汁が大好物。\r\n3,2,2,タネ,まだ。");
    testing::internal::CaptureStderr();
    gm().loadEnemyDetailCSV();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(gm().enemyDetails.size(), 2u);
    EXPECT_EQ(gm().getEnemyDetailStructure(2).name, "アブラムシ");
    // The description is the last column, so a carriage return that was not removed would show up
    // here.
    EXPECT_EQ(gm().getEnemyDetailStructure(2).description, "葉っぱの汁が大好物。");
    EXPECT_EQ(gm().getEnemyDetailStructure(3).description, "まだ。");
}

TEST_F(EnemyTables, DetailRowsLoadWithFreshRecordsAndAnEmptyLastLineIsSkipped) {
    writeFile("enemyDetail.csv", std::string(kDetailHeader) + "2,4,1,アブラムシ,葉っぱの汁が大好物。\n"
                                                              "1,2,2,タネ,まだ何の種かわからない。\n"
                                                              "3,2\n");
    gm().loadGameData();
    // Two records are skipped: "3,2", which lacks columns, and the empty one after the final line
    // feed.
    ASSERT_EQ(gm().enemyDetails.size(), 2u);
    Structs::EnemyDetailStructure d = gm().getEnemyDetailStructure(2);
    EXPECT_EQ(d.designNumber, 2);
    EXPECT_EQ(d.animationCount, 4);
    EXPECT_EQ(d.animationType, 1);
    EXPECT_EQ(d.name, "アブラムシ");
    EXPECT_EQ(d.description, "葉っぱの汁が大好物。");
    // Discovery status and eaten count are not in the file; a loaded row starts as undiscovered
    // with none eaten.
    EXPECT_EQ(d.discoveryStatus, Enums::Undiscovered);
    EXPECT_EQ(d.ateCount, 0);
    EXPECT_EQ(gm().enemyDetails.begin()->first, 1);
}

TEST_F(EnemyTables, TheFirstDetailRowOfAKindWinsAndAnUnknownKindGetsTheFallback) {
    writeFile("enemyDetail.csv", std::string(kDetailHeader) + "5,1,1,first,a\n5,1,1,second,b\n6,1,1,other,c");
    gm().loadEnemyDetailCSV();
    EXPECT_EQ(gm().getEnemyDetailStructure(5).name, "first");

    // The fallback carries designNumber 1, not the 99 asked for, so callers can't tell from it
    // which kind they wanted. Its single frame means an unknown kind has no second picture to flip
    // to.
    Structs::EnemyDetailStructure fallback = gm().getEnemyDetailStructure(99);
    EXPECT_EQ(fallback.designNumber, 1);
    EXPECT_EQ(fallback.animationCount, 1);
    EXPECT_EQ(fallback.animationType, 0);
    EXPECT_EQ(fallback.name, "ハナタマ");
    EXPECT_EQ(fallback.description, "いつもハナタマしてます。。");
    EXPECT_EQ(fallback.discoveryStatus, Enums::Undiscovered);
    EXPECT_EQ(fallback.ateCount, 0);
}

TEST_F(EnemyTables, LoadingAgainReplacesTheTablesAndMissingFilesEmptyThem) {
    writeFile("enemyPattern.csv", std::string(kPatternHeader) + "1,1,1,1,0.1,0.2,0,0\n");
    writeFile("enemyDetail.csv", std::string(kDetailHeader) + "1,1,1,タネ,x");
    gm().loadGameData();
    // A stage may hold several rows, so a load that only added to the table would leave two here.
    gm().loadGameData();
    EXPECT_EQ(gm().enemyPackages.size(), 1u);
    EXPECT_EQ(gm().enemyDetails.size(), 1u);

    // A missing file must empty its table, not leave the rows of the earlier load in place.
    std::filesystem::remove(dir / "enemyPattern.csv");
    std::filesystem::remove(dir / "enemyDetail.csv");
    gm().loadGameData();
    EXPECT_TRUE(gm().enemyPackages.empty());
    EXPECT_TRUE(gm().enemyDetails.empty());
    EXPECT_EQ(gm().getEnemyDetailStructure(1).name, "ハナタマ");
}

TEST_F(EnemyTables, TheShippedTablesLoadWhole) {
    // The hand-written tables in the source tree.
    const std::filesystem::path assets = std::filesystem::path(SOURCE_ROOT) / "assets";
    engine::FileUtils::shared().setAssetRoot(assets.string());
    engine::FileUtils::shared().setSearchPaths({"csv"});
    gm().loadGameData();
    // 35 rows in total and exactly one for each kind: a row the loader refuses would show up as a
    // missing kind.
    EXPECT_EQ(gm().enemyDetails.size(), 35u);
    for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
        EXPECT_EQ(gm().enemyDetails.count(kind), 1u) << kind;
    }
    EXPECT_FALSE(gm().enemyPackages.empty());
    for (const auto& [stage, row] : gm().enemyPackages) {
        EXPECT_GE(row.design_pattern, 1);
        EXPECT_LE(row.design_pattern, 35);
        // Holds strictly even where a file row gives equal sizes, because loading raises such a
        // maximum.
        EXPECT_GT(row.enemy_size_max, row.enemy_size_min);
    }
}

} // namespace
