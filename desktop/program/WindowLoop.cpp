/*
 * Runs the game in a window until it is done, quits or fails, and turns the outcome into an exit
 * status. SDL events pass a filter that offers them to the host, then to the controls, and leaves
 * the rest for the window. Each pass of the loop settles the frame just completed, polls events,
 * carries out the queued commands, prepares the run unless paused, and last requests a due
 * picture. Ending may take one more frame, to save a final screenshot.
 */
#include "GamePause.h"
#include "GameRun.h"
#include "GameWindow.h"
#include "KeyControls.h"
#include "NoticeBoard.h"
#include "OptionsScreen.h"
#include "PlayerOptions.h"
#include "RunLoops.h"
#include "app/GameApplication.h"
#include "core/LayoutNodeNames.h"
#include "core/UDManager.h"
#include "desktop/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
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
    // Used for each event the host leaves alone, so it must be set before the filter is installed.
    KeyControls* keys = nullptr;
    // Only a flag: the loop turns it into a pause and clears it, so several losses between two
    // passes pause once.
    bool focusLost = false;

    // SDL drops an event when this returns 0 and queues it on 1. Focus loss is noted first, before
    // the host or the controls can consume the event.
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
        // Noted before it is forwarded, so the recorder has the event before the app acts on it.
        note(ReplayEvent::Background);
        app_.onEnterBackground();
    }
    void onEnterForeground() override {
        note(ReplayEvent::Foreground);
        app_.onEnterForeground();
    }

private:
    void note(ReplayEvent event) {
        // Null when nothing is being recorded; the event is then only forwarded.
        if (ReplayRecorder* recorder = run_.replayRecorder()) {
            recorder->noteEvent(event);
        }
    }
    engine::Application& app_;
    GameRun& run_;
};

// Meant for the four direction commands only: any other would come out as Right.
OptionsScreen::Key optionsKey(KeyControls::Command command) {
    switch (command) {
    case KeyControls::Command::Up:
        return OptionsScreen::Key::Up;
    case KeyControls::Command::Down:
        return OptionsScreen::Key::Down;
    case KeyControls::Command::Left:
        return OptionsScreen::Key::Left;
    default:
        return OptionsScreen::Key::Right;
    }
}

// Takes the lowest free number, so gaps are filled: with 001 and 003 present it gives 002. The
// folder and name are joined without a separator, so the writable path must end in one.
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
// True when the sound is on afterwards.
bool toggleSound() {
    SoundManager::soundOnOffChange();
    UDManager::shareUDManager()->setupItemLevel();
    SoundManager* sound = SoundManager::getInstance();
    // Read after the flip above, so a nonzero value means the sound has just come on.
    if (UDManager::getSavedInt(UDManager::PlaySoundKey) != 0) {
        engine::Scene* scene = engine::SceneController::shared().getRunningScene();
        // A Retry node in the running scene marks the result screen; without one, or without a
        // scene, the stage music plays.
        const bool result = scene && scene->findDescendantByName(LayoutNodeName::Retry);
        sound->playBGM(result ? SoundManager::ResultBGM : SoundManager::StageBGM, true);
        std::printf("hanatama: sound on\n");
        std::fflush(stdout);
        return true;
    }
    sound->stopBGM();
    std::printf("hanatama: sound off\n");
    std::fflush(stdout);
    return false;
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
    // Needs the desktop host, so it has to follow the launch.
    NoticeBoard notices(desktopHost()->overlay().root());
    const std::string savingFails = "記録を保存できません\n" + engine::FileUtils::shared().getWritablePath();
    // A screenshot is announced once its frame is drawn; notices stay out of the pictures.
    std::string announcedShot;
    auto requestShot = [&](const std::string& path, bool wholeOutput) {
        window->getRenderer().requestScreenshot(path, wholeOutput);
        notices.hideInNextFrame();
    };
    SDL_SetEventFilter(&EventFilter::filter, &filter);
    bool fullscreen = options.fullscreen;
    bool quit = false;
    // The last frame is saved before it is shown: ending takes one more frame when it is asked for.
    bool finalShotRequested = false;
    // Starts at the current count, so a frame finished during launch is not reported to the run as
    // new.
    std::uint64_t seenFrame = controller.getFrameCount();
    std::deque<std::string> shots;

    // Over the host's placeholders; nothing to pause before a scene runs.
    PauseMenu pause(
        engine::FileUtils::shared().getWritablePath() + PlayerOptions::kFileName,
        {[&]() -> engine::Node* { return controller.getRunningScene() ? pauseScreenParent() : nullptr; },
         [&](bool on) {
             // Pauses go into the replay beside the lifecycle events, when a recorder exists.
             if (ReplayRecorder* recorder = run.replayRecorder()) {
                 recorder->noteEvent(on ? ReplayEvent::PauseOn : ReplayEvent::PauseOff);
             }
         },
         {}});

    // Gives the loop callback its return value: false ends the loop, true grants another frame.
    // With a screenshot path, the first call requests the picture and returns true; the next pass
    // sees `finalShotRequested` and stops.
    auto finish = [&] {
        if (options.screenshotPath.empty() || finalShotRequested) {
            return false;
        }
        finalShotRequested = true;
        requestShot(options.screenshotPath, true);
        return true;
    };

    controller.runRealTime([&] {
        if (finalShotRequested || run.hasFailedLoad()) {
            return false;
        }
        // Work that follows a frame is done once per new count, even if the callback runs again
        // before another frame completes.
        if (controller.getFrameCount() != seenFrame) {
            seenFrame = controller.getFrameCount();
            if (!announcedShot.empty()) {
                // nextScreenshotPath chose a name that did not exist, so a file there now means
                // the picture was written.
                notices.flash(std::filesystem::exists(announcedShot)
                                  ? "スクリーンショットを保存しました\n" + announcedShot
                                  : "スクリーンショットを保存できませんでした");
                announcedShot.clear();
            }
            run.afterFrame(seenFrame);
            // A limit of 0 means no limit; with 300, the run ends once the count reaches 300.
            if (run.isDone() || (options.frames != 0 && seenFrame >= options.frames)) {
                return finish();
            }
        }
        if (!window->pollEvents(&lifecycle)) {
            return finish();
        }
        pause.beforeFrame();
        if (filter.focusLost) {
            filter.focusLost = false;
            // Sets the pause instead of toggling it, so losing focus while paused does not resume
            // the game.
            pause.setPaused(true);
        }
        for (KeyControls::Command command : keys.takeCommands()) {
            switch (command) {
            case KeyControls::Command::Pause:
                // From the options, back to the pause screen.
                if (pause.optionsScreen()) {
                    pause.showOptions(false);
                } else {
                    pause.setPaused(!pause.isPaused());
                }
                break;
            case KeyControls::Command::Options:
                pause.showOptions(!pause.optionsScreen());
                break;
            case KeyControls::Command::Up:
            case KeyControls::Command::Down:
            case KeyControls::Command::Left:
            case KeyControls::Command::Right:
                // With the options closed, a direction command is taken from the queue and
                // dropped.
                if (OptionsScreen* options = pause.optionsScreen()) {
                    options->press(optionsKey(command));
                }
                break;
            case KeyControls::Command::Fullscreen:
                fullscreen = !fullscreen;
                window->setFullscreen(fullscreen);
                break;
            case KeyControls::Command::Mute:
                notices.flash(toggleSound() ? "サウンド オン" : "サウンド オフ");
                break;
            case KeyControls::Command::Screenshot: {
                const std::string path = nextScreenshotPath();
                requestShot(path, true);
                announcedShot = path;
                std::printf("hanatama: screenshot %s\n", path.c_str());
                std::fflush(stdout);
                break;
            }
            case KeyControls::Command::Quit:
                // Acted on after the loop, so commands queued behind it still run.
                quit = true;
                break;
            case KeyControls::Command::None:
                break;
            }
        }
        if (quit) {
            return finish();
        }
        // The controls get their turn even while paused and are told so; the run does not.
        keys.beforeFrame(pause.isPaused());
        if (!pause.isPaused()) {
            run.beforeFrame();
        }
        // Asks about the frame about to be drawn: after frame 99 it takes the shots for 100.
        for (const std::string& path : run.takeShots(seenFrame + 1)) {
            shots.push_back(path);
        }
        if (!shots.empty()) {
            // One picture per frame: the renderer keeps one request at a time.
            requestShot(shots.front(), false);
            shots.pop_front();
        }
        // Refreshed on each pass, so the warning goes once saving works again.
        notices.setLasting(engine::KeyValueStore::shared().isFailingToSave() ? savingFails : "");
        return true;
    });
    // The filter points at locals of this function, so it must be removed before they are
    // destroyed.
    SDL_SetEventFilter(nullptr, nullptr);
    // The shared controller outlives the window, a local here, and must not keep its renderer.
    controller.setRenderer(nullptr);
    audio.end(); // the audio thread is joined before the program ends
    if (run.hasFailedLoad()) {
        return 1;
    }
    // A run asked for a picture it could not write has failed.
    const bool shotMissing = !options.screenshotPath.empty() &&
                             window->getRenderer().getLastSavedScreenshot() != options.screenshotPath;
    return shotMissing ? 1 : 0;
}

} // namespace hanatama
