#pragma once

namespace engine {

/// A simulation a scene owns (its physics world). The scene controller steps it once per frame,
/// after the per-frame updates and before the store commits and the frame is drawn.
class SceneWorld {
public:
    virtual ~SceneWorld() = default;
    virtual void step(float dtSeconds) = 0;
};

} // namespace engine
