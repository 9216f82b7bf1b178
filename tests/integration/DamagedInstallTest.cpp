#include "AssetManifest.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// A copy of the built install to damage: the program, its asset tree and the bundled server, laid out
/// as the build lays them, so the program finds this tree beside itself.
class Install {
public:
    Install() {
        const fs::path built = fs::path(HANATAMA_PROGRAM).parent_path().parent_path();
        fs::create_directories(dir_.path() / "desktop");
        std::error_code ec;
        fs::create_hard_link(HANATAMA_PROGRAM, program(), ec);
        if (ec) {
            fs::copy_file(HANATAMA_PROGRAM, program());
        }
        for (const char* folder : {"assets", "server"}) {
            fs::copy(built / folder, dir_.path() / folder, fs::copy_options::recursive);
        }
    }
    fs::path program() const { return dir_.path() / "desktop" / "hanatama"; }
    fs::path asset(const std::string& path) const { return dir_.path() / "assets" / path; }
    fs::path built(const std::string& path) const {
        return fs::path(HANATAMA_PROGRAM).parent_path().parent_path() / "assets" / path;
    }
    void restore(const std::string& path) const {
        fs::copy_file(built(path), asset(path), fs::copy_options::overwrite_existing);
    }
    /// Plays headless games on a fresh data folder; the exit status and stderr. The frame cap only stops
    /// a hang: the splash spends frames while the configuration loads on its worker thread, so a loaded
    /// machine needs many more than the games themselves.
    std::pair<int, std::string> play(int games) const {
        testing_support::TempDir data;
        const std::string command = "'" + program().string() + "' --headless --autopilot --seed 5 --games " +
                                    std::to_string(games) + " --frames 200000 --data-dir '" +
                                    data.path().string() + "' >/dev/null 2>'" + data.file("err") + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(data.file("err"))};
    }

private:
    testing_support::TempDir dir_;
};

TEST(DamagedInstall, ADamagedAssetTreeStopsBeforeTheGameNamingEachFileAndExitsOne) {
    Install install;
    const auto [healthy, quiet] = install.play(1);
    ASSERT_EQ(healthy, 0) << quiet;
    EXPECT_EQ(quiet, "") << "a whole install fails no load";

    struct Case {
        std::string file;
        std::string damage;
        std::string said;
    };
    const Case cases[] = {
        {"res/ShopLayer.csb", "remove", "res/ShopLayer.csb is missing"},
        {"image/game/player/Player_1.png", "truncate", "image/game/player/Player_1.png has 100 bytes"},
        {"image/game/other/btn_retry.png", "flip", "image/game/other/btn_retry.png is damaged"},
        {hanatama::kAssetManifestFile, "remove", "manifest.txt is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage + " " + c.file);
        const fs::path path = install.asset(c.file);
        if (c.damage == "remove") {
            fs::remove(path);
        } else if (c.damage == "truncate") {
            fs::resize_file(path, 100);
        } else {
            std::string bytes = readAll(path);
            bytes[bytes.size() / 2] ^= 0x40;
            std::ofstream(path, std::ios::binary) << bytes;
        }
        const auto [status, err] = install.play(1);
        EXPECT_EQ(status, 1) << err;
        EXPECT_NE(err.find("damaged"), std::string::npos) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        install.restore(c.file);
    }
}

TEST(DamagedInstall, AFileMissingFromAConsistentTreeEndsTheRunAtItsLoadOrIsNamedWhenTheGameCanGoOn) {
    Install install;
    struct Case {
        std::string file;
        int status;
        std::string said;
    };
    const Case cases[] = {
        // Only the result screen needs these: the first game plays, its end must not hang.
        {"res/GameOverLayer.csb", 1, "GameOverLayer.csb"},
        {"image/game/other/btn_retry.png", 1, "btn_retry.png"},
        {"res/ShopLayer.csb", 1, "ShopLayer.csb"},
        {"image/game/player/Player_1.plist", 1, "Player_1.plist"},
        {"audio/GameOver.mp3", 0, "GameOver.mp3"},
        {"fonts/fontmap.json", 0, "fontmap.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The tree's own list agrees, as a build whose generator left the file out would have it.
        fs::remove(install.asset(c.file));
        std::string error;
        ASSERT_TRUE(hanatama::writeAssetManifest(install.asset(""), error)) << error;
        const auto [status, err] = install.play(3);
        EXPECT_EQ(status, c.status) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        install.restore(c.file);
    }
}

} // namespace
