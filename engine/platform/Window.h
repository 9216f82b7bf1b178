#pragma once

#include "engine/platform/InputTranslator.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace engine {

class Application;

struct WindowOptions {
    std::string title = "Game";
    /// Window size in window units; 0 picks a phone-shaped window that fits the screen.
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool vsync = true;
    /// An SDL render driver by name ("opengl", "software", ...); empty lets SDL choose.
    std::string renderDriver;
};

/// A resizable desktop window showing the game. The picture keeps the phone shape the window had when
/// it opened (so the visible size the game laid out for never changes) and is letterboxed into the
/// window as it is resized; the design width fills the picture's width.
class Window {
public:
    /// Null with `error` set when SDL cannot open the window or its renderer.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Runs an application to its end: configures the view, opens the window, launches, then runs
    /// frames in real time until the game ends or the window is closed (the store commits either way).
    /// Returns the process exit status.
    static int run(Application& app, const WindowOptions& options);

    /// Handles pending events: input and lifecycle to the controller and `app`. False once the user has
    /// closed the window.
    bool pollEvents(Application* app);
    /// Fits the picture into the window again and tells the scene controller the frame size.
    void updateGeometry();
    /// Fullscreen on the window's display and back to the window it was; without a window manager the
    /// window is moved and sized over the display by hand.
    void setFullscreen(bool on);

    Renderer& getRenderer() { return *renderer_; }
    SDL_Window* getSdlWindow() const { return window_; }
    /// The picture's shape, height / width, fixed when the window opened.
    float getAspect() const { return aspect_; }

private:
    Window(SDL_Window* window, SDL_Renderer* sdl);
    void coverDisplayByHand(bool on);

    SDL_Window* window_;
    SDL_Renderer* sdl_;
    std::unique_ptr<Renderer> renderer_;
    InputTranslator input_;
    float aspect_;
    /// Fullscreen done by hand, and where the window was before it.
    bool coversDisplayByHand_ = false;
    SDL_Rect windowedArea_{};
};

} // namespace engine
