#pragma once

#include "desktop/host/DesktopHost.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SceneController.h"
#include "game/GameFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <string>
#include <thread>
#include <vector>

namespace host_testing {

/// The game on a fresh store with the desktop host installed (headless settings unless a test
/// installs it again), its data folder the fixture's folder, the game's fonts on the search path.
class HostFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::shared().setAssetRoot(GAME_ASSET_DIR);
        engine::FileUtils::shared().setSearchPaths({GAME_ASSET_DIR, dir.string()});
        install(HostSettings{});
    }
    void TearDown() override {
        uninstallDesktopHost();
        GameFixture::TearDown();
    }

    DesktopHost& install(const HostSettings& settings) { return installDesktopHost(settings, dir / "host"); }
    static DesktopHost& host() { return *desktopHost(); }

    /// Runs frames (only posted tasks and hooks while the frame loop is stopped) until `done` holds;
    /// false when it never does. While the loop is stopped a worker thread is busy: it is waited for
    /// however slowly a loaded machine runs it, up to a minute that only a hang reaches.
    bool runUntil(const std::function<bool()>& done, int frames = 20000) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int stepped = 0; !done();) {
            const bool animating = engine::SceneController::shared().isAnimating();
            if (animating ? stepped++ == frames : std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            step();
            if (animating) {
                std::this_thread::yield();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        return true;
    }

    /// The JSON objects of a file of the host's data folder, one per line.
    std::vector<rapidjson::Document> jsonLines(const char* file) const {
        std::vector<rapidjson::Document> lines;
        std::ifstream in(dir / "host" / file);
        for (std::string line; std::getline(in, line);) {
            lines.emplace_back();
            lines.back().Parse(line.c_str());
        }
        return lines;
    }
    /// The methods logged in host.jsonl, in order.
    std::vector<std::string> loggedMethods() const {
        std::vector<std::string> methods;
        for (const rapidjson::Document& line : jsonLines(DesktopHost::HostLogFile)) {
            if (line.IsObject() && line.HasMember("method")) {
                methods.push_back(line["method"].GetString());
            }
        }
        return methods;
    }
};

} // namespace host_testing
