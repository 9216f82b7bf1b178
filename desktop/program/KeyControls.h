#pragma once

#include "Steering.h"
#include "TouchInjector.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <vector>

namespace hanatama {

/// Keys and gamepads as a player's hands: steering goes through a finger on the joystick, attacks
/// are taps on their buttons. Window commands (pause, fullscreen, sound, screenshot, quit) are
/// collected for the window loop.
class KeyControls {
public:
    /// The arrows' commands are for a screen that takes them (the options); steering hears the keys
    /// anyway.
    enum class Command { None, Pause, Fullscreen, Mute, Screenshot, Quit, Options, Up, Down, Left, Right };

    KeyControls() : fingers_(100), steering_(fingers_) {}
    ~KeyControls();
    KeyControls(const KeyControls&) = delete;
    KeyControls& operator=(const KeyControls&) = delete;

    /// Keyboard and game-controller events; other events are left alone (false).
    bool handle(const SDL_Event& event);
    /// Commands asked for since the last call.
    std::vector<Command> takeCommands();
    /// Before each frame: steering from the held keys or the stick; nothing while `paused`.
    void beforeFrame(bool paused);

private:
    void key(SDL_Keycode code, Uint16 modifiers, bool down, bool repeat);
    void attack(int which);

    TouchInjector fingers_;
    Steering steering_;
    std::vector<Command> commands_;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    float stickX_ = 0, stickY_ = 0;
    std::vector<SDL_GameController*> controllers_;
    int restartIn_ = 0;
};

} // namespace hanatama
