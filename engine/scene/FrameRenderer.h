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
};

} // namespace engine
