#pragma once

#include <vector>

namespace engine {

class Scene;

/// A scene to draw this frame and the opacity (0..1) to draw it with: during a cross-fade the old scene
/// is drawn first at 1 and the new one over it, fading in.
struct SceneLayerToDraw {
    Scene* scene;
    float opacity;
};

/// The last phase of a frame. The renderer module implements it (window or headless surface).
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void renderFrame(const std::vector<SceneLayerToDraw>& scenes) = 0;
    /// True when presenting a frame waits for the display (vsync): the real-time loop then does not
    /// sleep as well, which would make it miss every other refresh.
    virtual bool waitsForDisplay() const { return false; }
    /// False for one that passes frames on to no renderer: nothing then uploads pictures.
    virtual bool drawsFrames() const { return true; }
};

} // namespace engine
