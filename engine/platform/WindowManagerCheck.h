#pragma once

struct SDL_Window;

namespace engine {

/// Whether something carries out a window's requests to go fullscreen. On X11 that is the window
/// manager (one that announces itself on the root window); without one, SDL takes the request as done
/// while the window keeps its size. True on every other video driver.
bool hasWindowManager(SDL_Window* window);

} // namespace engine
