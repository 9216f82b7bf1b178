#include "engine/platform/Window.h"

#include "engine/platform/ViewportFit.h"
#include "engine/platform/WindowManagerCheck.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneController.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Half the design size in each direction unless the screen is smaller: a phone held at arm's length.
void defaultWindowSize(int& w, int& h) {
    w = 480;
    h = 852;
    SDL_Rect usable;
    // On a screen with 800 usable units of height, h becomes 740 and w 416. Multiplying before
    // dividing keeps the integer arithmetic from losing the ratio.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100 && usable.h - 60 < h) {
        h = usable.h - 60;
        w = h * 640 / 1136;
    }
}

} // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<Window> {
        if (error) {
            *error = std::string(what) + ": " + SDL_GetError();
        }
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail("cannot start SDL video");
    }
    // Touches and the mouse each arrive once, as themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
        defaultWindowSize(w, h);
    }
    // Opened as a window, so the picture takes the window's phone shape, and fullscreen after: the same
    // way as a later switch, with or without a window manager.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        return fail("cannot open the window");
    }
    if (!options.renderDriver.empty()) {
        // Naming a driver turns SDL's batching off unless asked for; it halves the sprite rate.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // Else SDL hands the software renderer's window surface to an OpenGL renderer of its own to
        // show: a second copy of the screen, the GL driver's memory and an upload every frame.
        if (SDL_strcasecmp(options.renderDriver.c_str(), "software") == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    Uint32 rendererFlags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, rendererFlags | SDL_RENDERER_ACCELERATED);
    if (!sdl) {
        sdl = SDL_CreateRenderer(window, -1, rendererFlags);
    }
    if (!sdl) {
        SDL_DestroyWindow(window);
        return fail("cannot make a renderer for the window");
    }
    std::unique_ptr<Window> result(new Window(window, sdl));
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl, &info) == 0) {
        result->renderer_->setWaitsForDisplay((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
    }
    result->updateGeometry();
    if (options.fullscreen) {
        result->setFullscreen(true);
    }
    return result;
}

Window::Window(SDL_Window* window, SDL_Renderer* sdl)
    : window_(window), sdl_(sdl), renderer_(std::make_unique<Renderer>(sdl)) {
    // Measured in output pixels, not window units, and not changed afterwards; resizing only
    // changes the bars.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    aspect_ = portraitAspectFor(w, h);
}

Window::~Window() {
    SceneController& controller = SceneController::shared();
    // Another renderer may have been installed since; only this window's own is detached.
    if (controller.getRenderer() == renderer_.get()) {
        controller.setRenderer(nullptr);
    }
    renderer_.reset(); // before the SDL renderer, which frees the textures made for it
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
}

void Window::updateGeometry() {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    SDL_GetWindowSize(window_, &winW, &winH);
    // The viewport is in output pixels, while the mouse reports window units; the translator gets
    // both sizes to convert between them.
    const SDL_Rect viewport = fitViewport(outW, outH, aspect_);
    renderer_->setViewport(viewport);
    SceneController& controller = SceneController::shared();
    // The width and the fixed shape, not the rounded pixel height: the visible size stays put.
    controller.setFrameSize({static_cast<float>(viewport.w), static_cast<float>(viewport.w) * aspect_});
    input_.setGeometry({static_cast<float>(winW), static_cast<float>(winH)},
                       {static_cast<float>(outW), static_cast<float>(outH)}, viewport,
                       controller.getDesignResolutionSize().width);
}

void Window::setFullscreen(bool on) {
    if (hasWindowManager(window_)) {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    } else {
        coverDisplayByHand(on);
    }
    updateGeometry();
}

// Without a window manager SDL takes a fullscreen request as done while the window keeps its size:
// the window is moved and sized over its display, and back, here; the X server does that at once.
void Window::coverDisplayByHand(bool on) {
    if (on == coversDisplayByHand_) {
        return;
    }
    if (on) {
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
            return;
        }
        SDL_GetWindowPosition(window_, &windowedArea_.x, &windowedArea_.y);
        SDL_GetWindowSize(window_, &windowedArea_.w, &windowedArea_.h);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowSize(window_, windowedArea_.w, windowedArea_.h);
        SDL_SetWindowPosition(window_, windowedArea_.x, windowedArea_.y);
    }
    coversDisplayByHand_ = on;
}

bool Window::pollEvents(Application* app) {
    SceneController& controller = SceneController::shared();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // Refits before the event is handled, so input later in the queue is converted with the
        // new geometry.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            updateGeometry();
        }
        // handle stands on the left of && so that events after a close request are still
        // processed, while open stays false once it has become false.
        open = input_.handle(e, controller, app) && open;
    }
    return open;
}

int Window::run(Application& app, const WindowOptions& options) {
    // Must come before open, whose updateGeometry reads the design width from the controller.
    app.configureView();
    std::string error;
    std::unique_ptr<Window> window = open(options, &error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    SceneController& controller = SceneController::shared();
    // Attached before launch, so the application's launch step already finds a renderer on the
    // controller.
    controller.setRenderer(&window->getRenderer());
    if (!app.onLaunched()) {
        controller.end();
        return 1;
    }
    controller.runRealTime([&] { return window->pollEvents(&app); });
    // Detached while the window still exists; the window and its renderer are destroyed on return.
    controller.setRenderer(nullptr);
    return 0;
}

} // namespace engine
