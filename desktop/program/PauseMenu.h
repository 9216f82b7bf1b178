#pragma once

#include "PlayerOptions.h"

#include <functional>
#include <string>

namespace engine {
class Node;
} // namespace engine

namespace hanatama {

class OptionsScreen;

inline constexpr int kPauseScreenZ = 1'000'000;

/// Game time stops under a pause screen added to `parent` and the music pauses.
void showPauseScreen(engine::Node& parent, std::function<void()> onResume, std::function<void()> onOptions,
                     bool offerDangerCue);
/// The pause screen in `parent` goes and game time and music go on.
void hidePauseScreen(engine::Node& parent);

/// The pause screen and the options screen over it, as the window and the page both show them. The
/// screens' buttons only ask; what they ask is done between frames, in `beforeFrame`, never inside
/// their own touch handlers.
class PauseMenu {
public:
    struct Hooks {
        /// Where the screens go; null while no scene runs.
        std::function<engine::Node*()> parent;
        /// After each change of pause.
        std::function<void(bool paused)> pausedChanged;
        /// After the options file was written (the browser keeps its folder only when told).
        std::function<void()> optionsWritten;
    };

    PauseMenu(std::string optionsPath, Hooks hooks)
        : optionsPath_(std::move(optionsPath)), hooks_(std::move(hooks)) {}

    bool isPaused() const { return paused_; }
    /// The options screen while it is open.
    OptionsScreen* optionsScreen() const { return optionsScreen_; }
    /// The first pause of a player points to the danger cue, once.
    void setPaused(bool on);
    /// Only while paused.
    void showOptions(bool on);
    /// Acts on what the screens asked for since the last frame.
    void beforeFrame();

private:
    std::string optionsPath_;
    Hooks hooks_;
    bool paused_ = false;
    bool resumeRequested_ = false;
    bool optionsRequested_ = false;
    bool optionsClosing_ = false;
    OptionsScreen* optionsScreen_ = nullptr;
    /// What `optionsWritten` was last told of.
    PlayerOptions written_;
};

} // namespace hanatama
