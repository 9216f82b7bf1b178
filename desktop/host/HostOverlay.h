#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>

/// What the desktop host draws over the game: a scene of its own, never run and never replaced, drawn
/// after the game's scenes every frame, so it survives every scene change and cross-fade. It wraps
/// whichever renderer the scene controller has (checked every frame, so a renderer installed later
/// is wrapped too), and hears touches before the game through one listener of fixed priority, put
/// back every frame if the game removed it.
/// Main thread only.
class HostOverlay {
public:
    /// Claims a touch that begins at a design point; a claimed touch is swallowed and its end (or
    /// cancel) is reported with `ended` set. A null handler claims nothing.
    using TouchHandler = std::function<bool(engine::Vec2 point, bool ended)>;

    explicit HostOverlay(TouchHandler handler);
    ~HostOverlay();
    HostOverlay(const HostOverlay&) = delete;
    HostOverlay& operator=(const HostOverlay&) = delete;

    /// The parent of everything the host draws, in design points like a scene.
    engine::Scene* root() const { return root_.get(); }
    /// Draws the overlay alone, now, through the controller's renderer (while the game draws no frames).
    void drawAlone();

private:
    class Renderer;
    void wrapRenderer();
    void listen();

    engine::Ref<engine::Scene> root_;
    std::unique_ptr<Renderer> renderer_;
    int frameHookKey_ = 0;
    engine::Ref<engine::EventListener> listener_;
};
