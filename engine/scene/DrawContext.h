#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Texture;

/// What the renderer has accumulated for a node when it asks it to draw.
struct DrawState {
    AffineTransform nodeToWorld;
    /// 0..1, the node's own opacity with the cascade of its ancestors applied.
    float opacity = 1;
    Color3B color;
};

enum class BlendMode {
    /// Ordinary transparency.
    Alpha,
    /// Adds the picture's colour onto what is behind (glows, light effects).
    Add,
};

/// A picture (or part of one) drawn into a rectangle of a node's own space.
struct TexturedQuad {
    Texture* texture = nullptr;
    /// In texture pixels, origin top-left; the size as shown. A rotated source lies in the texture
    /// turned 90 degrees clockwise, occupying height x width pixels.
    Rect sourcePixels;
    bool sourceRotated = false;
    /// Where it lands, in the node's space (points, y up).
    Rect localRect;
    /// Mirrors the picture inside `localRect`.
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

/// The drawing surface handed to Node::draw, implemented by the renderer: flat fills and textured quads,
/// both tinted by the state's displayed colour and opacity. One type for every node, so drawing needs
/// no look-up of what the surface can do.
class DrawContext {
public:
    virtual ~DrawContext() = default;
    /// Fills a rectangle given in the node's own space with the state's colour and opacity.
    virtual void fillRect(const DrawState& state, const Rect& localRect) = 0;
    virtual void drawQuad(const DrawState& state, const TexturedQuad& quad) = 0;
};

} // namespace engine
