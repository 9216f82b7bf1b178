// hanatama: the game on the desktop. See --help for the options and the keys.
#include "AssetManifest.h"
#include "CommandLine.h"
#include "CommandLinePaths.h"
#include "GameRun.h"
#include "KeyBadges.h"
#include "PlayerOptions.h"
#include "ProgramPaths.h"
#include "ProgramVersion.h"
#include "ReplayLoading.h"
#include "RunLoops.h"
#include "SaveTransfer.h"
#include "app/GameApplication.h"
#include "desktop/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"

#include <SDL2/SDL.h>
#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <random>

namespace {

// Also returned when there is no display, a replay is refused or another copy holds the data
// folder; other failures to start give 1.
constexpr int kExitBadUsage = 2;
constexpr int kExitConfigurationRefused = 3;

// A variable that is set but empty counts as unset.
std::string fromEnvironment(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

// SDL falls back to its window-less drivers when nothing else opens; only one asked for by name counts.
bool hasDisplay() {
    // SDL returns 0 on success, and displays are counted only once video is up. Video is left
    // running for the window to come.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || SDL_GetNumVideoDisplays() < 1) {
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    // An empty name asks for nothing, as SDL itself reads it.
    return !fromEnvironment("SDL_VIDEODRIVER", "").empty() || (driver != "offscreen" && driver != "dummy");
}

} // namespace

int main(int argc, char** argv) {
    // Taken first, so that times measured from it include the whole start-up.
    const auto started = std::chrono::steady_clock::now();
#ifdef __GLIBC__
    // Pictures come and go with the screens: their buffers go back to the system when freed. Left to
    // itself, glibc raises this threshold past a picture's size at the first free and keeps them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    const hanatama::ParsedCommandLine parsed = hanatama::parseCommandLine({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hanatama: %s\n", parsed.error.c_str());
        return kExitBadUsage;
    }
    const hanatama::ProgramOptions& options = parsed.options;
    if (options.help) {
        std::fputs(hanatama::helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", hanatama::kProgramVersion);
        return 0;
    }
    if (const std::string refused = hanatama::prepareCommandLinePaths(options); !refused.empty()) {
        std::fprintf(stderr, "hanatama: %s\n", refused.c_str());
        return kExitBadUsage;
    }
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setApplicationName("hanatama");
    if (!options.dataDir.empty()) {
        // File names are appended to this path directly, as in dataDir + "save.db", so it needs
        // the closing slash. Making it absolute keeps it valid if the working directory changes.
        files.setWritablePath(std::filesystem::absolute(options.dataDir).string() + "/");
    }
    // Export and import work on the folder settled above and end the program here, before main
    // locks that folder or opens the save.
    if (!options.exportSavePath.empty()) {
        return hanatama::exportSave(files.getWritablePath(), options.exportSavePath);
    }
    if (!options.importSavePath.empty()) {
        return hanatama::importSave(files.getWritablePath(), options.importSavePath);
    }

    // The command line wins over the environment, and the environment over the bundled address.
    std::string server =
        options.configServer.empty()
            ? fromEnvironment("HANATAMA_CONFIG_SERVER", hanatama::ProgramPaths::find().bundledServerUrl)
            : options.configServer;
    if (!hanatama::isServerUrl(server)) {
        std::fprintf(stderr,
                     "hanatama: HANATAMA_CONFIG_SERVER %s: must be an http://, https:// or file:// address\n",
                     server.c_str());
        return kExitBadUsage;
    }
    // Drops every closing slash, so an address ending in "/conf//" ends in "/conf".
    while (server.ends_with('/')) {
        server.pop_back();
    }

    if (!options.headless) {
        if (!hasDisplay()) {
            std::fprintf(stderr, "hanatama: no display to open a window on; run with --headless, or under a "
                                 "virtual display such as xvfb-run\n");
            return kExitBadUsage;
        }
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); // no pads is fine
    }

    std::optional<hanatama::Replay> replay;
    std::optional<hanatama::ScratchFolder> scratch;
    if (!options.replayPath.empty()) {
        std::string error;
        replay = hanatama::loadReplay(options.replayPath, error);
        // The version is compared only when a replay was loaded; otherwise error keeps the
        // loader's message. Either way one test below handles the refusal.
        if (replay) {
            error = hanatama::versionRefusal(*replay, hanatama::kProgramVersion);
        }
        if (!error.empty()) {
            std::fprintf(stderr, "hanatama: replay refused: %s\n", error.c_str());
            return kExitBadUsage;
        }
        // emplace creates the folder, and an empty path means that failed. The object lives to the
        // end of main because the replay's save is written there.
        if (scratch.emplace(); scratch->path().empty()) {
            std::fprintf(stderr, "hanatama: cannot make a scratch folder for the replay\n");
            return 1;
        }
    }

    const hanatama::ProgramPaths paths = hanatama::ProgramPaths::find();
    if (!std::filesystem::is_directory(paths.assetRoot)) {
        std::fprintf(stderr, "hanatama: no asset tree at %s; build the project first (scripts/play)\n",
                     paths.assetRoot.c_str());
        return 1;
    }
    if (const std::vector<std::string> faults = hanatama::checkAssetTree(paths.assetRoot); !faults.empty()) {
        std::fprintf(stderr, "hanatama: the asset tree at %s is damaged; build it again (scripts/play):\n",
                     paths.assetRoot.c_str());
        for (const std::string& fault : faults) {
            std::fprintf(stderr, "  %s\n", fault.c_str());
        }
        return 1;
    }
    files.setAssetRoot(paths.assetRoot);
    // Overrides --data-dir for a replay, so it neither reads nor changes the player's own save.
    // This must come before dataDir is read, since the lock, save and options paths are all built
    // from it.
    if (scratch) {
        files.setWritablePath(scratch->path());
    }
    const std::string dataDir = files.getWritablePath();
    // Held to the end of main: two copies saving to one folder would overwrite each other's totals.
    const engine::DataFolderLock::Acquired folderLock = engine::DataFolderLock::acquireForWriting(dataDir);
    if (!folderLock.lock) {
        std::fprintf(stderr, "hanatama: %s%s\n", folderLock.message.c_str(),
                     folderLock.heldByAnother ? "; end that copy or choose another folder with --data-dir"
                                              : "");
        return folderLock.heldByAnother ? kExitBadUsage : 1;
    }
    // A new save waits on the disk; in a window it opens while the window does, and nothing reads it
    // before the game launches. The main thread leaves the store alone until `saveOpened` has run.
    std::future<bool> saveOpening = std::async(std::launch::async, [path = dataDir + "save.db"] {
        return engine::KeyValueStore::shared().open(path).ok;
    });
    // A future's get() works only once and leaves it invalid, so this may be called a single time.
    // Headless runs use it up just below; the window loops receive it as an argument.
    auto saveOpened = [&saveOpening, &dataDir] {
        if (!saveOpening.get()) {
            std::fprintf(stderr, "hanatama: cannot open the save in %s\n", dataDir.c_str());
            return false;
        }
        return true;
    };
    if (options.headless && !saveOpened()) {
        return 1;
    }

    // Two 32-bit draws make one 64-bit seed: 1 and 2 give 0x100000002. The same seed goes to the
    // shared generator and to the run.
    const std::uint64_t seed =
        options.seed.value_or((std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
    engine::Random::shared().seed(seed);

    // In a window the sound device opens once the window is there (runInWindow).
    if (options.headless) {
        engine::AudioEngine::shared().start(engine::AudioOutput::Silent);
    }

    // In a replay this looks in the scratch folder, not at the player's own options file.
    hanatama::PlayerOptions::load(dataDir + hanatama::PlayerOptions::kFileName).apply();

    HostSettings host;
    host.showAds = !options.noAds;
    // A name that matches no known answer falls back to Automatic, as the video outcome below
    // falls back to Ok.
    host.alertAnswer = alertAnswerNamed(options.alertAnswer).value_or(AlertAnswer::Automatic);
    host.video = videoOutcomeNamed(options.video).value_or(VideoOutcome::Ok);
    // Somebody at the window answers dialogs and watches the video; otherwise answers are scripted.
    host.interactive = !options.headless && !options.autopilot && !replay;
    installDesktopHost(host, dataDir);

    GameSettings settings;
    settings.configServerUrl = server;
    // Passing the current value as the fallback keeps the built-in default unless the variable is
    // set.
    settings.analyticsAppNumber =
        fromEnvironment("HANATAMA_ANALYTICS_APP_NUMBER", settings.analyticsAppNumber);
    settings.analyticsAppKey = fromEnvironment("HANATAMA_ANALYTICS_APP_KEY", settings.analyticsAppKey);
    settings.movieRewardAppId = fromEnvironment("HANATAMA_MOVIE_REWARD_APP_ID", settings.movieRewardAppId);
    settings.selfAdServer = fromEnvironment("HANATAMA_SELF_AD_SERVER", settings.selfAdServer);
    GameApplication app(settings);

    hanatama::GameRun run(options, seed, started);
    // The host is looked up whenever a game is recorded, and without one the record is dropped.
    run.setHostHooks({hanatama::KeyBadges::attach, [](const hanatama::GameSummary& game) {
                          if (DesktopHost* host = desktopHost()) {
                              host->recordGame(game.score, game.reachedStage, game.eaten);
                          }
                      }});
    if (replay) {
        // Moving the contents out leaves the optional engaged, so the test of replay further down
        // still chooses the replay loop. A replay is not itself recorded.
        run.playReplay(std::move(*replay));
    } else if (!options.headless || options.recordReplays) {
        run.recordReplays(dataDir + "replays/", hanatama::kProgramVersion);
    }
    // Stands if the run cannot be opened; the clean-up below still happens.
    int status = 1;
    if (run.open()) {
        status = options.headless ? hanatama::runHeadless(app, run, options)
                 : replay         ? hanatama::runReplayInWindow(app, run, options, saveOpened)
                                  : hanatama::runInWindow(app, run, options, saveOpened);
    }
    // The replay is judged only after a run that ended well, so a failing run keeps its own exit
    // status.
    if (status == 0 && run.replayPlayer()) {
        status = run.finishReplay(options.verify);
    }
    // Still valid means saveOpened was never called. The store must not be closed below while the
    // other thread may be opening it.
    if (saveOpening.valid()) {
        saveOpening.wait(); // the run ended before the game launched
    }
    uninstallDesktopHost();
    // Closing is the last chance to learn of a failed write, so it turns even a successful run
    // into exit 1.
    if (!engine::KeyValueStore::shared().close()) {
        std::fprintf(
            stderr,
            "hanatama: the save could not be written since the first failure above; that progress is lost\n");
        status = 1;
    }
    // Takes precedence over any status set before, including that of a failed save.
    if (app.quitAtConfigurationAlert()) {
        return kExitConfigurationRefused;
    }
    return status;
}
