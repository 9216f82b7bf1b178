#pragma once

#include "PauseMenu.h"
#include "ReplayFile.h"

#include <functional>

namespace engine {
class Application;
class Node;
} // namespace engine

namespace hanatama {

/// Where the pause screen and what opens over it go: over the host's placeholders too, which are drawn
/// after the scene (a rectangle would hide the pause text).
engine::Node* pauseScreenParent();

/// Game time stops under the pause screen and the music pauses; false when no scene runs.
/// `onResume` runs when the screen is clicked, `onOptions` when its options button is; `offerDangerCue`
/// points to the danger cue among the options.
bool pauseGame(std::function<void()> onResume, std::function<void()> onOptions = nullptr,
               bool offerDangerCue = false);
/// The pause screen goes and game time and music go on.
void resumeGame();

/// What the window did around a recorded game, done again in a replay: its pause screen (which
/// resumes only when the recording says so) and the app leaving and coming back.
void applyWindowEvent(ReplayEvent event, engine::Application& app);

} // namespace hanatama
