#pragma once

#include "app/GameApplication.h"
#include "core/AdJson.h"
#include "core/Common.h"
#include "core/UDManager.h"
#include "desktop/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Widget.h"
#include "game/GameFixture.h"
#include "native/NativeCodeLauncher.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <rapidjson/document.h>
#include <string>
#include <thread>
#include <vector>

namespace menus_testing {

/// A bare running scene over the game's generated asset tree (layouts, pictures, fonts, sheets, the
/// enemy tables), the silent audio, a fresh store and the ad record with short tutorial messages.
class MenusFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils& files = engine::FileUtils::shared();
        for (const std::string& folder : GameApplication::searchPaths()) {
            files.addSearchPath(std::string(MENUS_ASSET_DIR) + "/" + folder);
        }
        for (const char* sheet : {"Enemy_1.plist", "Enemy_2.plist", "Player_1.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
        ASSERT_EQ(engine::AudioEngine::shared().start(engine::AudioOutput::Silent),
                  engine::AudioOutput::Silent);
        UDManager::shareUDManager()->setupItemLevel();
        installHost(HostSettings{});
        setMessages(defaultMessages());
        setTutorialStep(4);
    }
    void TearDown() override {
        kept.clear();
        uninstallDesktopHost();
        engine::AudioEngine::shared().end();
        NativeCodeLauncher::getInstance()->setAdJson(AdJson{});
        GameFixture::TearDown();
    }

    /// Runs a scene with a weightless physics world in place of the bare one, as the picture book's
    /// bouncing creatures need.
    void runWeightlessPhysicsScene() {
        scene = engine::createSceneWithPhysics();
        engine::getPhysicsWorld(scene.get())->setGravity({0, 0});
        controller().reset();
        controller().runWithScene(scene);
    }
    /// Saves the discovery statuses (kinds not named stay undiscovered) and `eatenPerKind` × kind eaten
    /// of each kind, as games leave them, and reads them into the detail table.
    static void recordBook(const std::map<int, int>& statuses, int eatenPerKind) {
        UDManager* ud = UDManager::shareUDManager();
        for (int kind = 1; kind <= Common::enemyAllCount; ++kind) {
            auto it = statuses.find(kind);
            UDManager::setDataInt(ud->getEnemyDiscoveryKey(kind), it == statuses.end() ? 1 : it->second);
            UDManager::setDataInt(ud->getAteEnemyCountKey(kind), kind * eatenPerKind);
        }
        gm().updateEnemyDetail();
    }

    /// The headless desktop host, its data folder inside the fixture's folder.
    DesktopHost& installHost(const HostSettings& settings) {
        return installDesktopHost(settings, dir / "host");
    }
    static DesktopHost& host() { return *desktopHost(); }
    /// Frames, or only the posted tasks while the frame loop is stopped, until `done` holds; false when it
    /// never does. While the loop is stopped a host worker is busy: it is waited for however slowly a
    /// loaded machine runs it, up to a minute that only a hang reaches.
    bool runUntil(const std::function<bool()>& done, int frames = 20000) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int stepped = 0; !done();) {
            if (controller().isAnimating()) {
                if (stepped++ == frames) {
                    return false;
                }
                step();
                std::this_thread::yield();
            } else if (std::chrono::steady_clock::now() < giveUp) {
                engine::MainThreadQueue::shared().runPending();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            } else {
                return false;
            }
        }
        return true;
    }

    /// The analytics the host has written, one text a line: "screen <name>" or "event <category>
    /// <action> <value>".
    std::vector<std::string> analytics() const {
        std::vector<std::string> lines;
        std::ifstream in(dir / "host" / DesktopHost::AnalyticsFile);
        for (std::string text; std::getline(in, text);) {
            rapidjson::Document line;
            line.Parse(text.c_str());
            if (!line.IsObject() || !line.HasMember("kind")) {
                continue;
            }
            const std::string kind = line["kind"].GetString();
            if (kind == "screen") {
                lines.push_back("screen " + std::string(line["name"].GetString()));
            } else if (kind == "event") {
                lines.push_back("event " + std::string(line["category"].GetString()) + " " +
                                line["action"].GetString() + " " + std::to_string(line["value"].GetInt()));
            }
        }
        return lines;
    }

    /// How often the host heard a method of its activity.
    int hostCalls(const std::string& method) const {
        int calls = 0;
        std::ifstream in(dir / "host" / DesktopHost::HostLogFile);
        for (std::string text; std::getline(in, text);) {
            rapidjson::Document line;
            line.Parse(text.c_str());
            calls += line.IsObject() && line.HasMember("method") && method == line["method"].GetString();
        }
        return calls;
    }

    /// 33 groups; group g has g % 3 + 1 pages "g-<page>".
    static std::vector<std::vector<std::string>> defaultMessages() {
        std::vector<std::vector<std::string>> groups;
        for (int g = 0; g < 33; ++g) {
            std::vector<std::string> pages;
            for (int p = 0; p <= g % 3; ++p) {
                pages.push_back(std::to_string(g) + "-" + std::to_string(p));
            }
            groups.push_back(pages);
        }
        return groups;
    }
    static void setMessages(std::vector<std::vector<std::string>> groups) {
        AdJson record = NativeCodeLauncher::getInstance()->getAdJson();
        record.tutorialMessages = std::move(groups);
        NativeCodeLauncher::getInstance()->setAdJson(record);
    }
    static void setMovieBoostCount(int count) {
        AdJson record = NativeCodeLauncher::getInstance()->getAdJson();
        record.movieBoostCount = count;
        NativeCodeLauncher::getInstance()->setAdJson(record);
    }
    static void setTutorialStep(int step) {
        UDManager::setDataInt(UDManager::TutorialFlagKey, step);
        UDManager::shareUDManager()->setupItemLevel();
    }
    static int tutorialStep() { return UDManager::getTutorialFlag(); }

    /// Steps whole seconds of 1/60 s frames.
    void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }

    /// A finger down on the centre of the node and up again on the next frame.
    void tap(const engine::Node* node) { tapAt(centreOf(node)); }
    void tapAt(engine::Vec2 world) {
        controller().queueTouch(engine::TouchPhase::Began, ++touchId, world);
        step();
        controller().queueTouch(engine::TouchPhase::Ended, touchId, world);
        step();
    }
    /// Down, moves in `steps` frames to `to`, up.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        controller().queueTouch(engine::TouchPhase::Began, ++touchId, from);
        step();
        for (int i = 1; i <= steps; ++i) {
            controller().queueTouch(engine::TouchPhase::Moved, touchId,
                                    from + (to - from) * (float(i) / steps));
            step();
        }
        controller().queueTouch(engine::TouchPhase::Ended, touchId, to);
        step();
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    /// Whether a tap on the node would reach it: in the tree, visible, enabled, touchable.
    static bool isLive(const engine::Widget* widget) {
        return widget && widget->isVisibleInTree() && widget->isEnabled() && widget->isTouchEnabled() &&
               widget->getScene() != nullptr;
    }

    /// Keeps a screen alive for the test, so it can be looked at after it removed itself.
    template <class T> T* keep(const engine::Ref<T>& screen) {
        kept.push_back(screen);
        return screen.get();
    }

    int touchId = 0;
    std::vector<engine::Ref<engine::Node>> kept;
};

} // namespace menus_testing
