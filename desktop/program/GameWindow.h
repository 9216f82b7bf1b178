#pragma once

#include "CommandLine.h"
#include "engine/platform/Window.h"

#include <functional>
#include <memory>

class GameApplication;

namespace hanatama {

/// Opens the game's window and launches the game in it: `beforeLaunch` runs once the window is open
/// (false ends it), the sound device starts beside the first frames, the splash shows first. Null,
/// with the reason on stderr, when any of it fails.
std::unique_ptr<engine::Window> launchInWindow(GameApplication& app, const ProgramOptions& options,
                                               const std::function<bool()>& beforeLaunch);

} // namespace hanatama
