#pragma once

#include "CommandLine.h"

#include <functional>

class GameApplication;

namespace hanatama {

class GameRun;

/// Frames of 1/60 s as fast as the machine allows, without a window or an audio device. Only frames
/// someone will look at (screenshots) are drawn. Returns the exit status.
int runHeadless(GameApplication& app, GameRun& run, const ProgramOptions& options);

/// A resizable, letterboxed window in real time, with keys, gamepads, the pause screen, screenshots on
/// F12 and notices; needs the desktop host installed (its overlay holds the notices). `beforeLaunch` runs
/// once the window is open, before the game launches; false ends the run. Returns the exit status.
int runInWindow(GameApplication& app, GameRun& run, const ProgramOptions& options,
                const std::function<bool()>& beforeLaunch);

/// A replay in a window at its recorded pace: P or Esc pauses, Tab doubles the speed, Ctrl+Q or
/// closing the window quits; the mouse plays no part. Returns the exit status.
int runReplayInWindow(GameApplication& app, GameRun& run, const ProgramOptions& options,
                      const std::function<bool()>& beforeLaunch);

} // namespace hanatama
