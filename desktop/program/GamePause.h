#pragma once

#include "ReplayFile.h"

#include <functional>

namespace engine {
class Application;
}

namespace hanatama {

/// Game time stops under the pause screen and the music pauses; false when no scene runs.
/// `onResume` runs when the screen is clicked.
bool pauseGame(std::function<void()> onResume);
/// The pause screen goes and game time and music go on.
void resumeGame();

/// What the window did around a recorded game, done again in a replay: its pause screen (which
/// resumes only when the recording says so) and the app leaving and coming back.
void applyWindowEvent(ReplayEvent event, engine::Application& app);

} // namespace hanatama
