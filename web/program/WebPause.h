#pragma once

#include "PlayerOptions.h"

#include <string>

namespace hanatama {

class OptionsScreen;

/// The page's pause: the pause screen over the running scene and the options screen over it. The
/// screens open and close between frames, never inside their own touch handlers.
class WebPause {
public:
    /// `optionsPath` is the options file in the folder the browser keeps.
    explicit WebPause(std::string optionsPath) : optionsPath_(std::move(optionsPath)) {}

    /// The page's button or the tab going out of sight; taken at the next frame.
    void request() { pauseRequested_ = true; }
    bool isPaused() const { return paused_; }
    /// Acts on what the page and the screens asked for since the last frame.
    void beforeFrame();

private:
    void setPaused(bool on);
    void showOptions(bool on);

    std::string optionsPath_;
    bool paused_ = false;
    bool pauseRequested_ = false;
    bool resumeRequested_ = false;
    bool optionsRequested_ = false;
    bool optionsClosing_ = false;
    OptionsScreen* optionsScreen_ = nullptr;
    /// What the browser's storage was last told to keep.
    PlayerOptions written_;
};

} // namespace hanatama
