/*
 * Turns SDL keyboard and controller events into three things: queued window commands, taps on
 * attack buttons and a steering direction. Events only change the held flags, the stick values and
 * the queue, or place a tap; beforeFrame then reads the flags and stick once per frame and moves
 * the steering finger. The window loop empties the queue through takeCommands.
 */
#include "KeyControls.h"

#include "SceneLookup.h"
#include "core/GameManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneController.h"
#include "engine/ui/Button.h"
#include "play/MainGameScene.h"

#include <cmath>

namespace hanatama {

namespace {

// Stick travel below this counts as resting.
constexpr float kStickDeadZone = 0.25f;
// A held direction whose finger the intro swallowed lands again this often.
constexpr int kRelandFrames = 30;

} // namespace

KeyControls::~KeyControls() {
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerClose(c);
    }
}

bool KeyControls::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key.keysym.sym, e.key.keysym.mod, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // A pad that cannot be opened is skipped, and the event still counts as handled. Opened
        // handles are owned here and closed in the destructor.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            controllers_.push_back(c);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            // Scales the signed 16-bit value to about -1 to 1; 16384 gives 0.5.
            stickX_ = e.caxis.value / 32767.0f;
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            stickY_ = e.caxis.value / 32767.0f;
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            attack(1);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            attack(2);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            attack(3);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            commands_.push_back(Command::Pause);
            break;
        default:
            break;
        }
        return true;
    default:
        return false;
    }
}

// An arrow both queues a command and sets a steering flag, so it passes through the first two
// switches. The flags need releases as well as presses, which is why the test for fresh presses
// comes only after them.
void KeyControls::key(SDL_Keycode code, Uint16 modifiers, bool down, bool repeat) {
    if (down) {
        // Held, an arrow repeats, as it does in any list.
        switch (code) {
        case SDLK_UP:
            commands_.push_back(Command::Up);
            break;
        case SDLK_DOWN:
            commands_.push_back(Command::Down);
            break;
        case SDLK_LEFT:
            commands_.push_back(Command::Left);
            break;
        case SDLK_RIGHT:
            commands_.push_back(Command::Right);
            break;
        default:
            break;
        }
    }
    switch (code) {
    case SDLK_LEFT:
    case SDLK_a:
        left_ = down;
        return;
    case SDLK_RIGHT:
    case SDLK_d:
        right_ = down;
        return;
    case SDLK_UP:
    case SDLK_w:
        up_ = down;
        return;
    case SDLK_DOWN:
    case SDLK_s:
        down_ = down;
        return;
    default:
        break;
    }
    // From here on a key acts once per press: releases and the system's auto-repeat stop here, so
    // a held P does not pause again and again.
    if (!down || repeat) {
        return;
    }
    switch (code) {
    case SDLK_1:
        attack(1);
        break;
    case SDLK_2:
        attack(2);
        break;
    case SDLK_3:
        attack(3);
        break;
    case SDLK_p:
    case SDLK_ESCAPE:
        commands_.push_back(Command::Pause);
        break;
    case SDLK_F11:
        commands_.push_back(Command::Fullscreen);
        break;
    case SDLK_RETURN:
        if (modifiers & KMOD_ALT) {
            commands_.push_back(Command::Fullscreen);
        }
        break;
    case SDLK_m:
        commands_.push_back(Command::Mute);
        break;
    case SDLK_o:
        commands_.push_back(Command::Options);
        break;
    case SDLK_F12:
        commands_.push_back(Command::Screenshot);
        break;
    case SDLK_q:
        if (modifiers & KMOD_CTRL) {
            commands_.push_back(Command::Quit);
        }
        break;
    default:
        break;
    }
}

// The scene is looked up anew on each press. A press without a main scene or outside play is
// dropped, not kept for later.
void KeyControls::attack(int which) {
    MainGameScene* main = SceneLookup::mainGameScene();
    if (!main || !GameManager::getInstance()->playing) {
        return;
    }
    // 1 the nose (always there), 2 the small light, 3 stop time: the order they are unlocked in.
    engine::Button* button = which == 1   ? main->getNoseButton()
                             : which == 2 ? main->getSmallLightButton()
                                          : main->getStopTimeButton();
    // A used or locked button would let the tap through to the joystick and stop the player.
    if (SceneLookup::isPressable(button)) {
        fingers_.tap(SceneLookup::worldCentre(button));
    }
}

// The swap hands over the whole queue and leaves it empty, so no command is delivered twice.
std::vector<KeyControls::Command> KeyControls::takeCommands() {
    std::vector<Command> out;
    out.swap(commands_);
    return out;
}

void KeyControls::beforeFrame(bool paused) {
    // Runs before the pause test, so the injector moves on during paused frames too.
    fingers_.advanceFrame();
    if (paused) {
        steering_.lift();
        return;
    }
    // Opposite keys cancel out: left and right together give 1 - 1 = 0.
    engine::Vec2 direction{(right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f),
                           (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f)};
    // Keys win over the stick, which counts only when they give no direction. The dead zone is
    // round: 0.2 on both axes is a length of about 0.28 and steers, though neither axis alone
    // would.
    if (direction.x == 0 && direction.y == 0 && std::hypot(stickX_, stickY_) > kStickDeadZone) {
        direction = {stickX_, -stickY_}; // the stick's y grows downwards
    }
    const bool held = direction.x != 0 || direction.y != 0;
    // Before play starts a held finger may have landed on the intro's blocker: land it again.
    if (held && steering_.isSteering() && !GameManager::getInstance()->playing &&
        ++restartIn_ >= kRelandFrames) {
        restartIn_ = 0;
        // The finger only lifts in this frame; returning here leaves the new landing to the next
        // call, so the lift is seen as a separate step.
        steering_.lift();
        return;
    }
    steering_.steer(direction);
}

} // namespace hanatama
