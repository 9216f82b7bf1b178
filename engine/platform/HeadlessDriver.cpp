/*
 * Runs an application without a window by stepping the shared SceneController by hand. create()
 * sets the frame size and installs a headless renderer, launch() then starts the application, and
 * the stepping calls advance it by kFrameSeconds a frame until the controller has ended.
 */
#include "engine/platform/HeadlessDriver.h"

#include "engine/scene/Application.h"
#include "engine/scene/SceneController.h"

namespace engine {

std::unique_ptr<HeadlessDriver> HeadlessDriver::create(int widthPixels, int heightPixels) {
    std::unique_ptr<HeadlessRenderer> r = HeadlessRenderer::create(widthPixels, heightPixels);
    if (!r) {
        return nullptr;
    }
    SceneController::shared().setFrameSize(
        {static_cast<float>(widthPixels), static_cast<float>(heightPixels)});
    return std::unique_ptr<HeadlessDriver>(new HeadlessDriver(std::move(r)));
}

HeadlessDriver::HeadlessDriver(std::unique_ptr<HeadlessRenderer> renderer) : renderer_(std::move(renderer)) {
    // The controller gets a plain pointer while renderer_ keeps ownership, so the destructor has
    // to take it back.
    SceneController::shared().setRenderer(renderer_.get());
}

HeadlessDriver::~HeadlessDriver() {
    SceneController& controller = SceneController::shared();
    // A renderer installed by someone else since then stays in place.
    if (controller.getRenderer() == renderer_.get()) {
        controller.setRenderer(nullptr);
    }
}

bool HeadlessDriver::launch(Application& app) {
    app.configureView();
    return app.onLaunched();
}

void HeadlessDriver::step(int frames) {
    SceneController& controller = SceneController::shared();
    for (int i = 0; i < frames && !controller.hasEnded(); ++i) {
        controller.stepFrame(kFrameSeconds);
    }
}

bool HeadlessDriver::runToFrameAndCapture(std::uint64_t frame, const std::string& pngPath) {
    SceneController& controller = SceneController::shared();
    // A stopped controller (the game went to the background) draws no frames: stop waiting for one.
    while (controller.getFrameCount() < frame && !controller.hasEnded() && controller.isAnimating()) {
        controller.stepFrame(kFrameSeconds);
    }
    // A frame already passed is not an error: with the count at 12, asking for 10 captures at
    // once. If the controller ends or stops short of the frame, no screenshot is attempted.
    return controller.getFrameCount() >= frame && saveScreenshot(pngPath);
}

void HeadlessDriver::end() {
    SceneController::shared().end();
}

} // namespace engine
