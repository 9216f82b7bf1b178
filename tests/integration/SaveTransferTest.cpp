/*
 * Carries a save through its text form: writeSaveDocument turns the open store into a JSON
 * document, and importSaveDocument replaces a store's contents with such a document and keeps the
 * old ones in a backup file. The first test takes a career from one store to another and compares
 * contents, document and backup. The second damages a good document in many ways and expects a
 * reason, an unchanged save and no backup. UDManager and the fixture work on the same shared
 * store, so one database must be closed before the next is opened.
 */
#include "SaveTransfer.h"

#include "SaveDocument.h"
#include "core/UDManager.h"
#include "engine/io/KeyValueStore.h"
#include "support/SavedContents.h"
#include "support/TempDir.h"

#include <cfloat>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace {

// The shared store outlives a single test, so it is opened on a new file for each one and closed
// in TearDown, which runs before the folder member is destroyed. A failed open in SetUp keeps the
// test body from running.
class SaveTransfer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store().open(folder.file("save.db")).ok); }
    void TearDown() override { store().close(); }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

    /// A career some games in: levels bought, points, records and a few kinds seen and eaten.
    static void playACareer() {
        UDManager::setDataInt(UDManager::BodySizeLevelKey, 7);
        UDManager::setDataInt(UDManager::MoveSpeedLevelKey, 3);
        UDManager::setDataDouble(UDManager::HighScoreKey, 4321.5);
        // The largest finite double has to survive being written as decimal text and read back; a
        // digit too few would change it or overflow.
        UDManager::setPoint(DBL_MAX); // where points stop
        UDManager::setDataDouble(UDManager::LastPlayedPointKey, 0.07);
        UDManager::setDataInt(UDManager::MaxArriveStage, 33);
        UDManager::setDataInt(UDManager::TotalGamePlayCountKey, 41);
        UDManager::setDataInt(UDManager::TutorialFlagKey, 34);
        UDManager::setDataInt(UDManager::PlaySoundKey, 0);
        UDManager::setDataInt(UDManager::BeforeLaunchTimeKey, 20270102);
        const UDManager* saved = UDManager::shareUDManager();
        UDManager::setDataInt(saved->getEnemyDiscoveryKey(1), 4);
        UDManager::setDataInt(saved->getAteEnemyCountKey(1), 812);
        UDManager::setDataInt(saved->getEnemyDiscoveryKey(35), 2);
        ASSERT_TRUE(store().commit());
    }

    testing_support::TempDir folder;
};

TEST_F(SaveTransfer, AnExportedCareerImportedIntoAnotherSaveIsTheSameSaveAndTheOldOneIsKept) {
    playACareer();
    const testing_support::SavedContents career = testing_support::savedContents();
    const std::string document = hanatama::writeSaveDocument("hanatama 1.0.0");
    store().close();

    // Another machine's save, with values the career never had.
    ASSERT_TRUE(store().open(folder.file("other.db")).ok);
    // The career has no such key, so the contents can be equal afterwards only if the import
    // removes old keys. The body level, 2 here and 7 in the career, checks that shared keys are
    // overwritten.
    UDManager::setDataInt(UDManager::SelfRankKey, 9);
    UDManager::setDataInt(UDManager::BodySizeLevelKey, 2);
    // Commits the other save before the import, so that these values are what the backup must
    // hold.
    ASSERT_TRUE(store().commit());
    const std::string backup = folder.file("other.db.backup");
    EXPECT_EQ(hanatama::importSaveDocument(store(), document, backup), "");
    EXPECT_EQ(testing_support::savedContents(), career);
    // Exporting again must give the same text, checksum included, so a save does not drift as it
    // is passed on.
    EXPECT_EQ(hanatama::writeSaveDocument("hanatama 1.0.0"), document);
    store().close();

    // The backup is a store of its own that opens like any other, and it holds the level 2 from
    // before the import.
    ASSERT_TRUE(store().open(backup).ok);
    EXPECT_EQ(UDManager::getDataString(UDManager::SelfRankKey), "9");
    EXPECT_EQ(UDManager::getDataString(UDManager::BodySizeLevelKey), "2");
}

TEST_F(SaveTransfer, ADamagedDocumentIsRefusedWithItsReasonAndTheSaveUntouched) {
    playACareer();
    const std::string good = hanatama::writeSaveDocument("hanatama 1.0.0");
    const testing_support::SavedContents before = testing_support::savedContents();
    // Each damage is made to the good document; a check after the one named could also refuse it.
    const struct {
        const char* what;
        std::string document;
        const char* reason;
    } cases[] = {
        {"a changed value",
         std::regex_replace(good, std::regex("\"HighScoreKey\": 4321.50"), "\"HighScoreKey\": 4321.51"),
         "checksum does not match"},
        {"a text for a number",
         std::regex_replace(good, std::regex("\"MaxArriveStage\": 33"), "\"MaxArriveStage\": \"33\""),
         "\"MaxArriveStage\": must be a whole number"},
        {"a fraction for a whole number",
         std::regex_replace(good, std::regex("\"MaxArriveStage\": 33"), "\"MaxArriveStage\": 33.5"),
         "\"MaxArriveStage\": must be a whole number"},
        {"a level below 1",
         std::regex_replace(good, std::regex("\"BodySizeLevelKey\": 7"), "\"BodySizeLevelKey\": 0"),
         "\"BodySizeLevelKey\": 0 is not in 1..99999"},
        {"a discovery status the game never saves",
         std::regex_replace(good, std::regex("\"DiscoveryStatusEnemy_1\": 4"),
                            "\"DiscoveryStatusEnemy_1\": 3"),
         "is not one of 1, 2, 4"},
        {"negative points",
         std::regex_replace(good, std::regex("\"HighScoreKey\": 4321.50"), "\"HighScoreKey\": -1"),
         "\"HighScoreKey\": -1 is outside"},
        {"an unknown key",
         std::regex_replace(good, std::regex("\"values\": \\{"), "\"values\": {\"Cheat\": 1,"),
         "unknown key \"Cheat\""},
        {"a kind the game does not have",
         std::regex_replace(good, std::regex("\"values\": \\{"), "\"values\": {\"AteCountEnemy_36\": 1,"),
         "unknown key \"AteCountEnemy_36\""},
        {"a key twice",
         std::regex_replace(good, std::regex("\"values\": \\{"), "\"values\": {\"PointKey\": 1,"),
         "\"PointKey\" appears twice"},
        {"a bad checksum",
         std::regex_replace(good, std::regex("fnv1a64:[0-9a-f]{16}"), "fnv1a64:0123456789abcdef"),
         "checksum does not match"},
        {"no checksum", std::regex_replace(good, std::regex(",\\s*\"checksum\": \"[^\"]*\""), ""),
         "\"checksum\" is missing"},
        {"an unknown member",
         std::regex_replace(good, std::regex("\"version\""), "\"player\": \"x\", \"version\""),
         "unknown member \"player\""},
        {"truncated", good.substr(0, good.size() / 2), "not a whole JSON document"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"a million brackets deep", std::string(1'000'000, '['), "not a whole JSON document"},
        {"empty", "", "not a whole JSON document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Catches a pattern that matched nothing, which would leave the good document in place and
        // import it.
        ASSERT_NE(c.document, good);
        const std::string backup = folder.file("save.db.backup");
        const std::string error = hanatama::importSaveDocument(store(), c.document, backup);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(testing_support::savedContents(), before);
        // The document has to be judged before a backup is made. The path is the same for each
        // case, so a file left by one would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists(backup));
    }
}

} // namespace
