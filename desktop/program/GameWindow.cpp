#include "GameWindow.h"

#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/SceneController.h"

#include <cstdio>

namespace hanatama {

std::unique_ptr<engine::Window> launchInWindow(GameApplication& app, const ProgramOptions& options,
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
        return nullptr;
    }
    if (!beforeLaunch()) {
        return nullptr;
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
        controller.setRenderer(nullptr);
        audio.end();
        return nullptr;
    }
    return window;
}

} // namespace hanatama
