#pragma once

#include "engine/render/HeadlessRenderer.h"

#include <memory>
#include <string>

namespace engine {

class Application;

/// Runs the engine without a window: fixed 1/60 s frames drawn by the software renderer, screenshots
/// on request. The frame size is the screen's in pixels; 640 x 1136 draws one pixel per design point.
class HeadlessDriver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    /// Null when the renderer cannot be made. Installs itself as the controller's renderer.
    static std::unique_ptr<HeadlessDriver> create(int widthPixels = 640, int heightPixels = 1136);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    /// Configures the view and launches the application; false when it declines to launch.
    bool launch(Application& app);
    /// Runs frames of 1/60 s (fewer if the game ends).
    void step(int frames = 1);
    /// Runs up to frame `frame` (counted from the first frame of the run) and writes it to a PNG.
    bool runToFrameAndCapture(std::uint64_t frame, const std::string& pngPath);
    /// The last frame drawn, to a PNG.
    bool saveScreenshot(const std::string& pngPath) { return renderer_->saveScreenshot(pngPath); }
    /// Ends the run: scenes cleaned up, the store committed.
    void end();

    HeadlessRenderer& getRenderer() { return *renderer_; }

private:
    explicit HeadlessDriver(std::unique_ptr<HeadlessRenderer> renderer);

    std::unique_ptr<HeadlessRenderer> renderer_;
};

} // namespace engine
