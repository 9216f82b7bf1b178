/*
 * Checks on real files in a temporary folder how names are resolved through an ordered list of
 * search paths under an asset root, and that the writable folder exists once it has been asked
 * for.
 */
#include "engine/io/FileUtils.h"

#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

void write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the caller reads it.
    std::ofstream(p, std::ios::binary) << text;
}

TEST(FileUtilsTest, ANameIsFoundInTheFirstSearchPathThatHasIt) {
    testing_support::TempDir dir;
    write(dir.path() / "csv/table.csv", "from csv");
    write(dir.path() / "res/table.csv", "from res");
    // The explicit length keeps the NUL and the byte after it; without it the string would end at
    // "a".
    write(dir.path() / "res/only.bin", std::string("a\0b", 3));
    FileUtils files;
    files.setAssetRoot(dir.path().string());
    // No "audio" folder exists here, so a search path that is missing has to be passed over.
    files.setSearchPaths({"audio", "csv", "res"});
    EXPECT_EQ(files.getStringFromFile("table.csv"), "from csv");
    EXPECT_EQ(files.getDataFromFile("only.bin"), (std::vector<std::uint8_t>{'a', 0, 'b'}));
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_FALSE(files.getStringFromFile("missing.png").has_value());
    files.setSearchPaths({"res", "csv"});
    EXPECT_EQ(files.getStringFromFile("table.csv"), "from res");
    // A found path is a name of its own, even from a relative root.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    files.setAssetRoot(".");
    // The working directory is restored before the lookup, so "." must have been resolved when it
    // was set. Resolved later, it would name another folder.
    std::filesystem::current_path(previous);
    const std::string found = files.fullPathForFilename("table.csv");
    EXPECT_TRUE(std::filesystem::path(found).is_absolute());
    EXPECT_EQ(files.getStringFromFile(found), "from res");
}

TEST(FileUtilsTest, TheWritableFolderIsMadeOnFirstUse) {
    testing_support::TempDir dir;
    FileUtils files;
    files.setWritablePath((dir.path() / "saves").string());
    std::string path = files.getWritablePath();
    EXPECT_EQ(path.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

} // namespace
