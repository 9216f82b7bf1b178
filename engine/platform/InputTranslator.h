#pragma once

#include "engine/base/Geometry.h"

#include <SDL2/SDL_events.h>
#include <map>

namespace engine {

class Application;
class SceneController;

/// Turns SDL events into the engine's input: the mouse (left button) and every finger become touches
/// in design points, queued on the scene controller; losing focus or being minimised calls the
/// application's background step, coming back its foreground step (each once per change).
class InputTranslator {
public:
    /// The window in window coordinates (the mouse's unit), its output in pixels (larger on HiDPI),
    /// the viewport in output pixels, and the design width the viewport's width shows.
    void setGeometry(Size windowSize, Size outputPixels, const SDL_Rect& viewport, float designWidth);

    /// A design point (y up) for a position in window coordinates.
    Vec2 toDesign(float windowX, float windowY) const;

    /// False for a request to quit (window closed); touches and lifecycle calls go where they belong.
    bool handle(const SDL_Event& event, SceneController& controller, Application* app);

    bool isInBackground() const { return background_; }

    /// The touch id of the mouse; fingers get ids from 1 up.
    static constexpr int kMouseTouchId = 0;

private:
    void enterBackground(SceneController& controller, Application* app);
    void enterForeground(Application* app);
    void cancelAll(SceneController& controller);

    Size window_{1, 1};
    Size output_{1, 1};
    SDL_Rect viewport_{0, 0, 1, 1};
    float designWidth_ = 640;

    bool mouseDown_ = false;
    Vec2 mouseAt_;
    std::map<SDL_FingerID, std::pair<int, Vec2>> fingers_;
    int nextFingerId_ = 1;
    bool background_ = false;
};

} // namespace engine
