#include "GameRun.h"
#include "KeyControls.h"
#include "PauseScreen.h"
#include "RunLoops.h"
#include "app/GameApplication.h"
#include "core/UDManager.h"
#include "desktop/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "sound/SoundManager.h"

#include <cstdio>
#include <deque>
#include <filesystem>

namespace hanatama {

namespace {

constexpr int kPauseScreenZ = 1'000'000;

/// Sees every SDL event as it is queued: keys and pads go to the controls, focus loss is noted.
struct EventFilter {
    KeyControls* keys = nullptr;
    bool focusLost = false;

    static int filter(void* self, SDL_Event* event) {
        auto* f = static_cast<EventFilter*>(self);
        if (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                               event->window.event == SDL_WINDOWEVENT_MINIMIZED)) {
            f->focusLost = true;
        }
        // The host's dialogs and overlays come first: a click that closes one is not a touch.
        if (DesktopHost* host = desktopHost(); host && host->handleEvent(*event)) {
            return 0;
        }
        return f->keys->handle(*event) ? 0 : 1;
    }
};

std::string nextScreenshotPath() {
    const std::string folder = engine::FileUtils::shared().getWritablePath();
    for (int n = 1;; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "screenshot-%03d.png", n);
        if (!std::filesystem::exists(folder + name)) {
            return folder + name;
        }
    }
}

// As the result screen's sound button does: flip the saved switch, refresh the cache, music on or off.
void toggleSound() {
    SoundManager::soundOnOffChange();
    UDManager::shareUDManager()->setupItemLevel();
    SoundManager* sound = SoundManager::getInstance();
    if (UDManager::getDataInt(UDManager::PlaySoundKey, 1) != 0) {
        engine::Scene* scene = engine::SceneController::shared().getRunningScene();
        const bool result = scene && scene->findDescendantByName("Retry");
        sound->playBGM(result ? SoundManager::ResultBGM : SoundManager::StageBGM, true);
        std::printf("hanatama: sound on\n");
    } else {
        sound->stopBGM();
        std::printf("hanatama: sound off\n");
    }
    std::fflush(stdout);
}

} // namespace

int runInWindow(GameApplication& app, GameRun& run, const ProgramOptions& options,
                const std::function<bool()>& beforeLaunch) {
    engine::WindowOptions windowOptions;
    windowOptions.title = "ハナタマ";
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.renderDriver = options.renderDriver;
    app.configureView();
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::open(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "hanatama: %s\n", error.c_str());
        return 1;
    }
    if (!beforeLaunch()) {
        return 1;
    }
    // Beside the first frames, not before them. After the window: SDL's hints and subsystems are set
    // while the audio thread starts its own.
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.startDeviceInBackground([](engine::AudioOutput output) {
        if (output != engine::AudioOutput::Device) {
            std::fprintf(stderr, "hanatama: no audio device; the game plays silently\n");
        }
    });
    engine::SceneController& controller = engine::SceneController::shared();
    controller.setRenderer(&window->getRenderer());
    // The splash shows in the first frame even when the configuration arrives at once.
    controller.showNextFrameFirst();
    if (!app.onLaunched()) {
        controller.end();
        audio.end();
        return 1;
    }

    KeyControls keys;
    EventFilter filter{&keys};
    SDL_SetEventFilter(&EventFilter::filter, &filter);
    bool paused = false;
    bool fullscreen = options.fullscreen;
    bool quit = false;
    bool resumeRequested = false;
    // The last frame is saved before it is shown: ending takes one more frame when it is asked for.
    bool finalShotRequested = false;
    std::uint64_t seenFrame = controller.getFrameCount();
    std::deque<std::string> shots;

    auto setPaused = [&](bool on) {
        engine::Scene* scene = controller.getRunningScene();
        if (on == paused || !scene) {
            return;
        }
        paused = on;
        // Over the host's placeholders too, which are drawn after the scene: a rectangle would hide
        // the pause text.
        DesktopHost* host = desktopHost();
        engine::Node* parent = host ? static_cast<engine::Node*>(host->overlay().root()) : scene;
        if (on) {
            controller.pause();
            parent->addChild(PauseScreen::create([&] { resumeRequested = true; }), kPauseScreenZ);
            SoundManager::getInstance()->pauseBGM();
        } else {
            parent->removeChildByName(PauseScreen::kName);
            controller.resume();
            SoundManager::getInstance()->resumeBGM();
        }
    };

    auto finish = [&] {
        if (options.screenshotPath.empty() || finalShotRequested) {
            return false;
        }
        finalShotRequested = true;
        window->getRenderer().requestScreenshot(options.screenshotPath, true);
        return true;
    };

    controller.runRealTime([&] {
        if (finalShotRequested) {
            return false;
        }
        if (controller.getFrameCount() != seenFrame) {
            seenFrame = controller.getFrameCount();
            run.afterFrame(seenFrame);
            if (run.isDone() || (options.frames != 0 && seenFrame >= options.frames)) {
                return finish();
            }
        }
        if (!window->pollEvents(&app)) {
            return finish();
        }
        if (resumeRequested) {
            resumeRequested = false;
            setPaused(false);
        }
        if (filter.focusLost) {
            filter.focusLost = false;
            setPaused(true);
        }
        for (KeyControls::Command command : keys.takeCommands()) {
            switch (command) {
            case KeyControls::Command::Pause:
                setPaused(!paused);
                break;
            case KeyControls::Command::Fullscreen:
                fullscreen = !fullscreen;
                window->setFullscreen(fullscreen);
                break;
            case KeyControls::Command::Mute:
                toggleSound();
                break;
            case KeyControls::Command::Screenshot: {
                const std::string path = nextScreenshotPath();
                window->getRenderer().requestScreenshot(path, true);
                std::printf("hanatama: screenshot %s\n", path.c_str());
                std::fflush(stdout);
                break;
            }
            case KeyControls::Command::Quit:
                quit = true;
                break;
            case KeyControls::Command::None:
                break;
            }
        }
        if (quit) {
            return finish();
        }
        keys.beforeFrame(paused);
        if (!paused) {
            run.beforeFrame();
        }
        for (const std::string& path : run.takeShots(seenFrame + 1)) {
            shots.push_back(path);
        }
        if (!shots.empty()) {
            // One picture per frame: the renderer keeps one request at a time.
            window->getRenderer().requestScreenshot(shots.front(), false);
            shots.pop_front();
        }
        return true;
    });
    SDL_SetEventFilter(nullptr, nullptr);
    controller.setRenderer(nullptr);
    audio.end(); // the audio thread is joined before the program ends
    return 0;
}

} // namespace hanatama
