#pragma once

#include "PauseMenu.h"

#include <string>

namespace hanatama {

/// The page's pause: the pause menu over the running scene, asked for by the page's button or by the
/// tab going out of sight, and told back to the page.
class WebPause {
public:
    /// `optionsPath` is the options file in the folder the browser keeps.
    explicit WebPause(std::string optionsPath);

    /// Taken at the next frame.
    void request() { pauseRequested_ = true; }
    bool isPaused() const { return menu_.isPaused(); }
    /// Acts on what the page and the screens asked for since the last frame.
    void beforeFrame();

private:
    bool pauseRequested_ = false;
    PauseMenu menu_;
};

} // namespace hanatama
