#include "GamePause.h"
#include "GameRun.h"
#include "GameWindow.h"
#include "KeyControls.h"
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

/// The app's lifecycle as the window reports it, noted for the replay of the game it falls in.
class NotedLifecycle : public engine::Application {
public:
    NotedLifecycle(engine::Application& app, GameRun& run) : app_(app), run_(run) {}
    bool onLaunched() override { return app_.onLaunched(); }
    void onEnterBackground() override {
        note(ReplayEvent::Background);
        app_.onEnterBackground();
    }
    void onEnterForeground() override {
        note(ReplayEvent::Foreground);
        app_.onEnterForeground();
    }

private:
    void note(ReplayEvent event) {
        if (ReplayRecorder* recorder = run_.replayRecorder()) {
            recorder->noteEvent(event);
        }
    }
    engine::Application& app_;
    GameRun& run_;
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
    std::unique_ptr<engine::Window> window = launchInWindow(app, options, beforeLaunch);
    if (!window) {
        return 1;
    }
    engine::SceneController& controller = engine::SceneController::shared();
    engine::AudioEngine& audio = engine::AudioEngine::shared();

    NotedLifecycle lifecycle(app, run);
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
        if (on) {
            pauseGame([&] { resumeRequested = true; });
        } else {
            resumeGame();
        }
        if (ReplayRecorder* recorder = run.replayRecorder()) {
            recorder->noteEvent(on ? ReplayEvent::PauseOn : ReplayEvent::PauseOff);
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
        if (!window->pollEvents(&lifecycle)) {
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
