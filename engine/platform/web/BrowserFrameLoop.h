#pragma once

#include <functional>

namespace engine {

/// The browser's frame loop in place of SceneController::runRealTime: the page's animation frames call
/// back, so this returns at once and main() may return while the game goes on. Before each frame
/// `beforeFrame` queues input (false ends the run), then one frame runs for the time since the last
/// one (at most 0.25 s, so a hidden tab does not make actions jump), then `afterFrame`. `onEnd` runs
/// once, after the last frame, when the controller has ended.
void runBrowserFrames(std::function<bool()> beforeFrame, std::function<void()> afterFrame,
                      std::function<void()> onEnd);

} // namespace engine
