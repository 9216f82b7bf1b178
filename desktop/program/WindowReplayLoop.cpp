/*
 * Plays a recorded run back in a visible window at the pace it was recorded, or twice as fast. SDL
 * hands each event to a filter, which turns the viewer's key presses into flags, and the main loop
 * reads those flags once per pass. A pass polls the window, steps the controller by times taken
 * from the recording, then sleeps until the frame is due. The result is 1 when no window could be
 * launched and 0 otherwise, also when the viewer quits early.
 */
#include "GamePause.h"
#include "GameRun.h"
#include "GameWindow.h"
#include "RunLoops.h"
#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/scene/SceneController.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace hanatama {

namespace {

/// The keys of a replay in a window; the mouse and fingers are kept from the game, which plays only
/// what was recorded.
struct ReplayKeys {
    bool paused = false;
    bool fast = false;
    bool quit = false;
    bool fullscreenToggled = false;

    // Returning 0 drops an event before it reaches SDL's queue and 1 lets it through, so window
    // and quit events still arrive at pollEvents.
    static int filter(void* self, SDL_Event* event) {
        auto* keys = static_cast<ReplayKeys*>(self);
        switch (event->type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return 0;
        case SDL_KEYDOWN:
            // Without this check a held key would flip pause or speed over and over.
            if (event->key.repeat == 0) {
                keys->key(event->key.keysym.sym, event->key.keysym.mod);
            }
            return 0;
        case SDL_KEYUP:
            return 0;
        default:
            return 1;
        }
    }

    void key(SDL_Keycode code, Uint16 modifiers) {
        if (code == SDLK_p || code == SDLK_ESCAPE) {
            paused = !paused;
            std::printf("hanatama: replay %s\n", paused ? "paused" : "goes on");
        } else if (code == SDLK_TAB) {
            fast = !fast;
            std::printf("hanatama: replay at %s speed\n", fast ? "double" : "normal");
        } else if (code == SDLK_q && (modifiers & KMOD_CTRL)) {
            quit = true;
        } else if (code == SDLK_F11 || (code == SDLK_RETURN && (modifiers & KMOD_ALT))) {
            // Only noted here; the loop makes the switch and clears the flag, so two presses
            // within one pass count as one.
            fullscreenToggled = true;
        }
        std::fflush(stdout);
    }
};

} // namespace

int runReplayInWindow(GameApplication& app, GameRun& run, const ProgramOptions& options,
                      const std::function<bool()>& beforeLaunch) {
    std::unique_ptr<engine::Window> window = launchInWindow(app, options, beforeLaunch);
    if (!window) {
        return 1;
    }
    engine::SceneController& controller = engine::SceneController::shared();
    run.replayPlayer()->setEventHandler([&app](ReplayEvent event) { applyWindowEvent(event, app); });
    ReplayKeys keys;
    SDL_SetEventFilter(&ReplayKeys::filter, &keys);
    bool fullscreen = options.fullscreen;
    using Clock = std::chrono::steady_clock;
    Clock::time_point due = Clock::now();
    while (!controller.hasEnded() && !run.isDone() && !keys.quit) {
        // Without an application: the window's focus is the viewer's, the recorded game's own comes
        // from the recording.
        if (!window->pollEvents(nullptr)) {
            break;
        }
        if (keys.fullscreenToggled) {
            keys.fullscreenToggled = false;
            fullscreen = !fullscreen;
            window->setFullscreen(fullscreen);
        }
        if (keys.paused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Time spent paused must not count as lateness, or the replay would rush after it goes
            // on.
            due = Clock::now();
            continue;
        }
        double shown = 0;
        // At double speed, two steps of 1/60 s make shown 1/30 s, and halving that gives a wait of
        // 1/60 s.
        for (int i = 0; i < (keys.fast ? 2 : 1) && !run.isDone(); ++i) {
            const std::optional<double> seconds = run.nextStepSeconds(engine::HeadlessDriver::kFrameSeconds);
            if (!seconds) {
                break;
            }
            controller.stepFrame(*seconds);
            run.afterFrame(controller.getFrameCount());
            shown += *seconds;
        }
        // The recorded game's own pace, halved at double speed.
        due += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(shown / (keys.fast ? 2 : 1)));
        std::this_thread::sleep_until(due);
        // A frame 100 ms late keeps its due time, so the following sleeps shorten until the replay
        // catches up; one 300 ms late starts afresh from now.
        if (Clock::now() - due > std::chrono::milliseconds(250)) {
            due = Clock::now(); // a slow frame does not make the next ones rush
        }
    }
    // The filter points at the local keys, so it has to go before this function returns.
    SDL_SetEventFilter(nullptr, nullptr);
    controller.end();
    controller.setRenderer(nullptr);
    engine::AudioEngine::shared().end();
    return 0;
}

} // namespace hanatama
