// hanatama in a browser: the page passes the options of its address as the command line (the same
// options as the desktop's: --autopilot, --games, --seed, --config-server, ...). The save lives in the
// browser's IndexedDB, the host is the page's script (host.js), frames come from the browser.
#include "CommandLine.h"
#include "GameRun.h"
#include "PlayerOptions.h"
#include "ProgramVersion.h"
#include "SaveDocument.h"
#include "SaveTransfer.h"
#include "SceneLookup.h"
#include "WebPause.h"
#include "app/GameApplication.h"
#include "core/UDManager.h"
#include "creatures/Player.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/java/web/ScriptJavaBridge.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/BrowserFrameLoop.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "native/ADFMovieReward.h"
#include "native/AlertView.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <emscripten/emscripten.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr const char* kAssetRoot = "/assets";
constexpr const char* kSaveFolder = "/save";
constexpr const char* kSavePath = "/save/save.db";
/// Summary lines wait here until the save that holds their game is in the browser's storage.
constexpr const char* kSummaryFile = "/tmp/summaries.jsonl";

// clang-format off
EM_JS(int, pageWidth, (void), { return Module['canvas'].clientWidth || window.innerWidth; });
EM_JS(int, pageHeight, (void), { return Module['canvas'].clientHeight || window.innerHeight; });
EM_JS(int, prefersReducedMotion, (void), { return window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0; });
EM_JS(void, tellPage, (const char* what), { if (Module['onGame']) Module['onGame'](UTF8ToString(what)); });
// clang-format on

/// Everything the game needs past main(), which returns once the browser runs the frames.
struct WebGame {
    hanatama::ProgramOptions options;
    std::uint64_t seed = 0;
    std::unique_ptr<GameApplication> app;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<hanatama::GameRun> run;
    std::unique_ptr<hanatama::WebPause> pause;
    /// How much of the summary file has been read.
    long summaryRead = 0;
    std::string partialLine;
    struct Waiting {
        std::string line;
        std::uint64_t commits;
    };
    std::deque<Waiting> waiting;
    bool storageKept = true;
    bool doneTold = false;
    /// The store's commit count after an accepted import, until the browser's storage holds it.
    std::uint64_t importedCommits = 0;

    /// Prints the summaries whose game the browser's storage now holds.
    void releaseSummaries() {
        if (std::FILE* file = std::fopen(kSummaryFile, "r")) {
            std::fseek(file, summaryRead, SEEK_SET);
            for (int c; (c = std::fgetc(file)) != EOF; ++summaryRead) {
                if (c != '\n') {
                    partialLine += static_cast<char>(c);
                    continue;
                }
                waiting.push_back({std::move(partialLine), engine::KeyValueStore::shared().writingCommits()});
                partialLine.clear();
            }
            std::fclose(file);
        }
        while (!waiting.empty() &&
               (!storageKept || waiting.front().commits <= engine::BrowserStorage::flushedCommits())) {
            std::printf("%s\n", waiting.front().line.c_str());
            waiting.pop_front();
        }
        if (run->isDone() && waiting.empty() && !doneTold) {
            doneTold = true;
            std::printf("hanatama: %d games played\n", run->gamesFinished());
            tellPage("done");
        }
        std::fflush(stdout);
    }

    bool beforeFrame() {
        if (!window->pollEvents(app.get())) {
            return false;
        }
        pause->beforeFrame();
        if (!run->isDone() && !pause->isPaused()) {
            run->beforeFrame();
        }
        return true;
    }

    void afterFrame() {
        engine::BrowserStorage::flush();
        run->afterFrame(engine::SceneController::shared().getFrameCount());
        releaseSummaries();
        // The page starts again on the imported save once it is kept: nothing the game holds is older.
        if (importedCommits != 0 && engine::BrowserStorage::flushedCommits() >= importedCommits) {
            importedCommits = 0;
            tellPage("imported");
        }
    }

    void start(bool kept) {
        storageKept = kept;
        if (!kept) {
            std::fprintf(stderr, "hanatama: this browser keeps no save for the page; the game plays on one "
                                 "that ends with the tab\n");
        }
        const engine::KeyValueStore::OpenResult opened = engine::KeyValueStore::shared().open(kSavePath);
        if (!opened.ok) {
            std::fprintf(stderr, "hanatama: cannot open the save: %s\n", opened.message.c_str());
            tellPage("failed");
            return;
        }
        engine::installJavaBridge(engine::makeScriptJavaBridge());
        engine::Random::shared().seed(seed);

        GameSettings settings;
        settings.configServerUrl = options.configServer;
        app = std::make_unique<GameApplication>(settings);
        app->configureView();
        engine::WindowOptions windowOptions;
        windowOptions.title = "ハナタマ";
        windowOptions.width = pageWidth();
        windowOptions.height = pageHeight();
        std::string error;
        window = engine::Window::open(windowOptions, &error);
        if (!window) {
            std::fprintf(stderr, "hanatama: %s\n", error.c_str());
            tellPage("failed");
            return;
        }
        // The browser starts the sound on the first touch; until then the mixer fills a silent queue.
        if (engine::AudioEngine::shared().start(engine::AudioOutput::Device) != engine::AudioOutput::Device) {
            std::fprintf(stderr, "hanatama: no sound output; the game plays silently\n");
        }
        const std::string optionsPath = std::string(kSaveFolder) + "/" + hanatama::PlayerOptions::kFileName;
        // A new player starts with the browser's wish for less motion; the file keeps their own choice.
        if (!std::filesystem::exists(optionsPath) && prefersReducedMotion()) {
            hanatama::PlayerOptions fromBrowser;
            fromBrowser.reducedMotion = true;
            if (fromBrowser.save(optionsPath)) {
                engine::BrowserStorage::noteFileWritten();
            }
        }
        hanatama::PlayerOptions::load(optionsPath).apply();
        pause = std::make_unique<hanatama::WebPause>(optionsPath);
        engine::SceneController& controller = engine::SceneController::shared();
        controller.setRenderer(&window->getRenderer());
        controller.showNextFrameFirst();
        options.summaryPath = kSummaryFile;
        run = std::make_unique<hanatama::GameRun>(options, seed, std::chrono::steady_clock::now());
        if (!run->open() || !app->onLaunched()) {
            tellPage("failed");
            return;
        }
        tellPage("running");
        engine::runBrowserFrames([this] { return beforeFrame(); }, [this] { afterFrame(); },
                                 [this] {
                                     engine::KeyValueStore::shared().close();
                                     engine::BrowserStorage::flush();
                                     tellPage(app->quitAtConfigurationAlert() ? "quit" : "ended");
                                 });
    }
};

WebGame& game() {
    static WebGame* g = new WebGame; // lives as long as the page
    return *g;
}

} // namespace

extern "C" {

// The page's host answers through these, as the Java host's threads call the game's native methods.
EMSCRIPTEN_KEEPALIVE void hanatama_alert_answered(int button, int id) {
    Java_co_jp_malvorin_AlertViewAndroid_onClickCallback(nullptr, nullptr, button, id);
}

EMSCRIPTEN_KEEPALIVE void hanatama_video_event(const char* event, const char* appId, const char* network) {
    using Adfurikun::ADFMovieReward;
    const std::string what = event;
    if (what == "prepared") {
        ADFMovieReward::onPrepareSuccess(appId);
    } else if (what == "started") {
        ADFMovieReward::onStartPlaying(appId, network);
    } else if (what == "finished") {
        ADFMovieReward::onFinishedPlaying(appId);
    } else if (what == "failed") {
        ADFMovieReward::onFailedPlaying(appId);
    } else if (what == "closed") {
        ADFMovieReward::onAdClose(appId);
    }
}

// The page's pause button.
EMSCRIPTEN_KEEPALIVE void hanatama_pause() {
    if (game().pause) {
        game().pause->request();
    }
}

// A hidden page gets no frames: what the game wrote goes to the browser's storage now, and the game
// shows the pause screen when it is seen again.
EMSCRIPTEN_KEEPALIVE void hanatama_page_hidden() {
    hanatama_pause();
    if (engine::KeyValueStore::shared().isOpen() && engine::KeyValueStore::shared().commit()) {
        engine::BrowserStorage::flush();
    }
}

// The save as one JSON document, for the page's download.
EMSCRIPTEN_KEEPALIVE const char* hanatama_export_save() {
    static std::string document;
    document = hanatama::writeSaveDocument(hanatama::kProgramVersion);
    return document.c_str();
}

// A document from the page's upload, checked whole before the save changes; why it was refused, or
// empty when it replaced the save (the page starts again once the browser keeps it).
EMSCRIPTEN_KEEPALIVE const char* hanatama_import_save(const char* json) {
    static std::string why;
    WebGame& g = game();
    if (!g.storageKept) {
        why = "this browser keeps no save for the page";
        return why.c_str();
    }
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    why = hanatama::importSaveDocument(store, json, hanatama::backupPathBeside(kSavePath));
    if (why.empty()) {
        g.importedCommits = store.writingCommits();
        engine::BrowserStorage::noteFileWritten(); // the backup beside it
    }
    return why.c_str();
}

// Where the player's ball is, in design points ("x y"), or "none": for tools that drive the page.
EMSCRIPTEN_KEEPALIVE const char* hanatama_player_position() {
    static std::string answer;
    answer = "none";
    std::function<const engine::Node*(const engine::Node*)> find = [&](const engine::Node* node) {
        if (dynamic_cast<const Player*>(node)) {
            return node;
        }
        for (const auto& child : node->getChildren()) {
            if (const engine::Node* found = find(child.get())) {
                return found;
            }
        }
        return static_cast<const engine::Node*>(nullptr);
    };
    if (const engine::Node* scene = engine::SceneController::shared().getRunningScene()) {
        if (const engine::Node* player = find(scene)) {
            const engine::Vec2 at = SceneLookup::worldCentre(player);
            answer = std::to_string(at.x) + " " + std::to_string(at.y);
        }
    }
    return answer.c_str();
}

// The points the save holds, as the game reads them: for tools that drive the page.
EMSCRIPTEN_KEEPALIVE double hanatama_saved_points() {
    return UDManager::getPoint();
}

} // extern "C"

int main(int argc, char** argv) {
    const hanatama::ParsedCommandLine parsed = hanatama::parseCommandLine({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hanatama: %s\n", parsed.error.c_str());
        tellPage("failed");
        return 2;
    }
    WebGame& g = game();
    g.options = parsed.options;
    if (g.options.configServer.empty() || !hanatama::isServerUrl(g.options.configServer)) {
        std::fprintf(stderr, "hanatama: the page gave no configuration server\n");
        tellPage("failed");
        return 2;
    }
    while (g.options.configServer.ends_with('/')) {
        g.options.configServer.pop_back();
    }
    g.seed = g.options.seed.value_or((std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setAssetRoot(kAssetRoot);
    files.setApplicationName("hanatama");
    files.setWritablePath(std::string(kSaveFolder) + "/");
    engine::BrowserStorage::mount(kSaveFolder, [](bool kept) { game().start(kept); });
    return 0;
}
