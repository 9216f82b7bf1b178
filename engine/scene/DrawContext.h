#pragma once

#include "engine/base/Geometry.h"

namespace engine {

/// What the renderer has accumulated for a node when it asks it to draw.
struct DrawState {
    AffineTransform nodeToWorld;
    /// 0..1, the node's own opacity with the cascade of its ancestors applied.
    float opacity = 1;
    Color3B color;
};

/// The drawing surface handed to Node::draw. The renderer implements it (and extends it with
/// textures); the scene tree only needs flat fills.
class DrawContext {
public:
    virtual ~DrawContext() = default;
    /// Fills a rectangle given in the node's own space with the state's colour and opacity.
    virtual void fillRect(const DrawState& state, const Rect& localRect) = 0;
};

} // namespace engine
