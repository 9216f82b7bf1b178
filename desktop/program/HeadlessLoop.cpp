#include "GamePause.h"
#include "GameRun.h"
#include "RunLoops.h"
#include "app/GameApplication.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/scene/SceneController.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hanatama {

int runHeadless(GameApplication& app, GameRun& run, const ProgramOptions& options) {
    // A replay shows the screen it was recorded on (a window of another shape lays the game out
    // differently), one pixel per design point.
    int heightPixels = 1136;
    if (const ReplayPlayer* player = run.replayPlayer()) {
        const engine::Size visible = player->replay().start.visibleSize;
        heightPixels =
            visible.width > 0 ? static_cast<int>(std::lround(visible.height * 640 / visible.width)) : 1136;
        heightPixels = std::clamp(heightPixels, 100, 10000);
    }
    std::unique_ptr<engine::HeadlessDriver> driver = engine::HeadlessDriver::create(640, heightPixels);
    if (!driver) {
        std::fprintf(stderr, "hanatama: cannot make the headless renderer\n");
        return 1;
    }
    engine::SceneController& controller = engine::SceneController::shared();
    engine::FrameRenderer* renderer = &driver->getRenderer();
    if (!driver->launch(app)) {
        driver->end();
        return 1;
    }
    auto save = [&](const std::string& path) {
        if (!driver->saveScreenshot(path)) {
            std::fprintf(stderr, "hanatama: cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    };
    // Once SDL's event subsystem runs (the sound output starts it), SIGINT and SIGTERM only post a quit
    // event; with no window to deliver it, the loop looks for it.
    auto quitRequested = [] { return SDL_WasInit(SDL_INIT_EVENTS) != 0 && SDL_QuitRequested(); };
    if (ReplayPlayer* player = run.replayPlayer()) {
        player->setEventHandler([&app](ReplayEvent event) { applyWindowEvent(event, app); });
    }
    bool lastDrawn = false;
    while (!controller.hasEnded() && !run.isDone() && !run.hasFailedLoad() && !quitRequested() &&
           (options.frames == 0 || controller.getFrameCount() < options.frames)) {
        const std::uint64_t next = controller.getFrameCount() + 1;
        const bool finalFrame =
            options.frames != 0 && next == options.frames && !options.screenshotPath.empty();
        lastDrawn = run.isShotDue(next) || finalFrame;
        controller.setRenderer(lastDrawn ? renderer : nullptr);
        run.beforeFrame();
        const std::optional<double> seconds = run.nextStepSeconds(engine::HeadlessDriver::kFrameSeconds);
        if (!seconds) {
            break;
        }
        controller.stepFrame(*seconds);
        for (const std::string& path : run.takeShots(controller.getFrameCount())) {
            save(path);
        }
        run.afterFrame(controller.getFrameCount());
    }
    int status = run.hasFailedLoad() ? 1 : 0;
    // A run asked for a picture it could not write has failed.
    if (!options.screenshotPath.empty()) {
        if (!lastDrawn && !controller.hasEnded()) {
            controller.setRenderer(renderer);
            controller.stepFrame(engine::HeadlessDriver::kFrameSeconds);
        }
        if (!save(options.screenshotPath)) {
            status = 1;
        }
    }
    controller.setRenderer(renderer);
    driver->end();
    return status;
}

} // namespace hanatama
